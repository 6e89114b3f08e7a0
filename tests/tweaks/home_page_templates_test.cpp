#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tweaks/home_page_templates.h"

namespace velmora {
namespace {

// Splits only on CR LF and drops anything after the last CR LF. For example, "a\r\nb" gives {"a"},
// so a missing final CR LF shows up as a short line count or a length mismatch.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Whether `value` is an https URL on a host name of the program's choice
// with exactly the given port (none when empty) and path.
bool IsHttpsUrl(const std::string& value, const std::string& port, const std::string& path) {
  // Each dot is escaped so it matches only a literal dot. Other characters are copied as they are,
  // which the shown paths allow since they hold only letters, digits, '-', '_', '.' and '/'.
  std::string escapedPath;
  for (char c : path) {
    if (c == '.') escapedPath += '\\';
    escapedPath += c;
  }
  // The host must be two or more dot-separated labels of lowercase letters, digits or dashes.
  // regex_match must cover the whole value, so nothing may follow the path. With port "18088" and
  // path "/vts/v1/auth_token" the value must end ":18088/vts/v1/auth_token".
  const std::regex url("https://[a-z0-9-]+(\\.[a-z0-9-]+)+" + (port.empty() ? "" : ":" + port) + escapedPath);
  return std::regex_match(value, url);
}

// The fixed lines: number, leading spaces, text after them.
struct FixedLine {
  // One-based, as lines[number - 1] shows.
  int number;
  int spaces;
  const char* text;
};
const FixedLine kFixedLines[] = {
    {1, 0, "---"},
    {2, 0, "app:"},
    {3, 2, "app_name: LeagueClient"},
    {4, 2, "local_settings_file: Config/LeagueClientSettings.yaml"},
    {5, 2, "log_dir: LeagueClient Logs"},
    {6, 2, "project: leagueclient"},
    {7, 2, "publisher: riot"},
    {8, 2, "respawn:"},
    {9, 4, "command: LeagueClient.exe"},
    {10, 4, "display_name: League of Legends"},
    {11, 2, "splash: lol"},
    {12, 2, "ux_app_bundle_name: League of Legends"},
    {13, 2, "ux_helper_name: LeagueClientUxHelper"},
    {14, 2, "ux_name: LeagueClientUx"},
    {15, 0, "build:"},
    {16, 2, "branch: Releases/12.19"},
    {17, 2, "patchline: Tencent"},
    {18, 2, "patchline-visible-name: ''"},
    {20, 0, "default_region: TENCENT"},
    {21, 0, "patcher:"},
    {22, 2, "product_refresh_period: 60"},
    {23, 2, "self_update:"},
    {24, 4, "executables:"},
    {25, 6, "exe: LeagueClient.exe"},
    {27, 0, "products:"},
    {28, 0, "- id: league_of_legends"},
    {29, 2, "patcher:"},
    {30, 4, "id: league_of_legends"},
    {31, 0, "region_data:"},
    {32, 2, "TENCENT:"},
    {33, 4, "available_locales:"},
    {34, 4, "- zh_CN"},
    {35, 4, "- en_US"},
    {36, 4, "default_locale: zh_CN"},
    {37, 4, "rso_platform_id: TENCENT"},
    {38, 4, "servers:"},
    {39, 6, "payments:"},
    {41, 6, "rms:"},
    {42, 8, "rms_heartbeat_interval_seconds: 60"},
    {43, 6, "voice:"},
    {47, 8, "provider: gvoice"},
    {48, 8, "use_external_auth: true"},
    {49, 8, "voice_domain: gvoice_ch"},
    {50, 8, "voice_url: null"},
    {51, 4, "web_region: staging.na"},
};

// The lines holding a URL whose host the program chooses: the scheme, port
// and path are fixed.
struct UrlLine {
  int number;
  int spaces;
  const char* key;
  // An empty port means the URL must carry none.
  const char* port;
  const char* path;
};
const UrlLine kUrlLines[] = {
    {26, 0, "player_bug_report_url", "", "/faq/210105q2YJZz210105q2mQjQ.html"},
    {40, 8, "payments_host", "", "/comm-htdocs/pay/client/lol"},
    {44, 8, "access_token_uri", "18088", "/vts/v1/access_token"},
    {45, 8, "auth_token_uri", "18088", "/vts/v1/auth_token"},
    {46, 8, "jwt2gvt_url", "", "/lol/v1/jwt2gvt"},
    {52, 0, "web_assets_base_path", "", "/"},
};

// Parameter 0 selects the blank template and any other value the other one; only 0 and 1 are
// instantiated.
class HomePageTemplate : public testing::TestWithParam<int> {
 protected:
  const std::string& Text() const { return GetParam() == 0 ? BlankHomePageTemplate() : UsHomePageTemplate(); }
};

TEST_P(HomePageTemplate, IsAsciiWithoutBomOrNulAndEndsEveryLineWithCrLf) {
  const std::string& text = Text();
  // At least two bytes are needed for the final substr(size - 2) to be valid.
  ASSERT_GE(text.size(), 2u);
  for (unsigned char c : text) {
    // Every byte must be nonzero and below 0x80, which rules out a byte-order mark and any
    // multibyte text. Below 0x20, only CR and LF are allowed.
    ASSERT_TRUE(c < 0x80 && c != 0) << "byte " << int(c);
    if (c < 0x20) {
      ASSERT_TRUE(c == '\r' || c == '\n') << "control byte " << int(c);
    }
  }
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  const std::vector<std::string> lines = LinesOf(text);
  ASSERT_EQ(lines.size(), 52u);
  std::size_t total = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_of("\r\n\t"), std::string::npos) << line;  // no bare CR or LF, no tabs
    total += line.size() + 2;
  }
  // The line lengths plus two bytes per CR LF add up to the size only if nothing trails the last
  // CR LF, which LinesOf would otherwise drop silently.
  EXPECT_EQ(total, text.size());  // nothing after the last CR LF
}

TEST_P(HomePageTemplate, FixedLinesAreExact) {
  const std::vector<std::string> lines = LinesOf(Text());
  ASSERT_EQ(lines.size(), 52u);
  for (const FixedLine& fixed : kFixedLines) {
    EXPECT_EQ(lines[fixed.number - 1], std::string(fixed.spaces, ' ') + fixed.text) << "line " << fixed.number;
  }
}

TEST_P(HomePageTemplate, UrlLinesKeepSchemePortAndPath) {
  const std::vector<std::string> lines = LinesOf(Text());
  ASSERT_EQ(lines.size(), 52u);
  for (const UrlLine& u : kUrlLines) {
    const std::string prefix = std::string(u.spaces, ' ') + u.key + ": ";
    const std::string& line = lines[u.number - 1];
    // The key and its indent are checked before the URL so that a wrong key fails with the whole
    // line shown.
    ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << "line " << u.number << ": " << line;
    EXPECT_TRUE(IsHttpsUrl(line.substr(prefix.size()), u.port, u.path)) << line;
  }
  // The two voice token URLs share their host and port.
  const auto origin = [&](int number) {
    const std::string& line = lines[number - 1];
    const std::size_t start = line.find("https://");
    return line.substr(start, line.find("/vts/") - start);
  };
  EXPECT_EQ(origin(44), origin(45));
}

TEST_P(HomePageTemplate, IndentsByTwoSpacesPerLevel) {
  int previous = 0;
  for (const std::string& line : LinesOf(Text())) {
    const int spaces = static_cast<int>(line.find_first_not_of(' '));
    EXPECT_EQ(spaces % 2, 0) << line;
    // A line may step back out by any amount but may go at most one level (two spaces) deeper than
    // the line before it.
    EXPECT_LE(spaces, previous + 2) << line;  // one level deeper at most
    previous = spaces;
  }
}

INSTANTIATE_TEST_SUITE_P(BothTemplates, HomePageTemplate, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) { return info.param == 0 ? "Blank" : "Us"; });

TEST(HomePageTemplates, DifferOnlyInTheLandingUrl) {
  const std::vector<std::string> blank = LinesOf(BlankHomePageTemplate());
  const std::vector<std::string> us = LinesOf(UsHomePageTemplate());
  ASSERT_EQ(blank.size(), 52u);
  ASSERT_EQ(us.size(), 52u);
  for (std::size_t i = 0; i < blank.size(); ++i) {
    // Index i holds line i + 1, so index 18, the landing line, is left out here and checked on its
    // own below.
    if (i + 1 != 19) {
      EXPECT_EQ(blank[i], us[i]) << "line " << i + 1;
    }
  }
  EXPECT_EQ(blank[18], "custom_landing_url: https://127.0.0.1/");
  const std::string prefix = "custom_landing_url: ";
  ASSERT_EQ(us[18].compare(0, prefix.size(), prefix), 0) << us[18];
  EXPECT_TRUE(IsHttpsUrl(us[18].substr(prefix.size()), "", "/pcs/leagueclient/home-overview-focused/")) << us[18];
}

}  // namespace
}  // namespace velmora
