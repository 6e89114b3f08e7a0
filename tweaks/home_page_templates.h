#pragma once

#include <string>

namespace velmora {

// The two complete copies of the client's LeagueClient\system.yaml that 按钮2
// writes. ASCII only, no byte-order mark, no terminating NUL, every line
// ended by CR LF (the last too). They differ only in custom_landing_url.

// 空白主页: the client's start page points at the loopback address.
const std::string& BlankHomePageTemplate();
// 美服主页: the client's start page is the US client's home overview.
const std::string& UsHomePageTemplate();

}  // namespace velmora
