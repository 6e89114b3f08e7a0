#include "tweaks/home_page_templates.h"

#include <cstddef>

namespace velmora {
namespace {

// Built from lines rather than one raw string, so that the line ends do not
// depend on how the source file was checked out.
constexpr std::size_t kLineCount = 52;
// BuildTemplate compares i + 1 with this, so it replaces index 18 of kLines, the nullptr entry;
// moving that entry without this number would append a null pointer.
constexpr std::size_t kLandingUrlLine = 19;  // counted from 1

// Each holds the whole line, key included, without a line end, since it stands in for the table's
// line and BuildTemplate adds the CR LF.
constexpr const char kBlankLandingUrl[] = "custom_landing_url: https://127.0.0.1/";
constexpr const char kUsLandingUrl[] =
    "custom_landing_url: https://lolstatic-a.akamaihd.net/pcs/leagueclient/home-overview-focused/";

// Sized by kLineCount: more initializers fail to compile, fewer leave trailing null pointers that
// BuildTemplate would append.
constexpr const char* kLines[kLineCount] = {
    "---",
    "app:",
    "  app_name: LeagueClient",
    "  local_settings_file: Config/LeagueClientSettings.yaml",
    "  log_dir: LeagueClient Logs",
    "  project: leagueclient",
    "  publisher: riot",
    "  respawn:",
    "    command: LeagueClient.exe",
    "    display_name: League of Legends",
    "  splash: lol",
    "  ux_app_bundle_name: League of Legends",
    "  ux_helper_name: LeagueClientUxHelper",
    "  ux_name: LeagueClientUx",
    "build:",
    "  branch: Releases/12.19",
    "  patchline: Tencent",
    "  patchline-visible-name: ''",
    nullptr,  // custom_landing_url, per template
    "default_region: TENCENT",
    "patcher:",
    "  product_refresh_period: 60",
    "  self_update:",
    "    executables:",
    "      exe: LeagueClient.exe",
    "player_bug_report_url: https://kf.qq.com/faq/210105q2YJZz210105q2mQjQ.html",
    "products:",
    "- id: league_of_legends",
    "  patcher:",
    "    id: league_of_legends",
    "region_data:",
    "  TENCENT:",
    "    available_locales:",
    "    - zh_CN",
    "    - en_US",
    "    default_locale: zh_CN",
    "    rso_platform_id: TENCENT",
    "    servers:",
    "      payments:",
    "        payments_host: https://pay.qq.com/comm-htdocs/pay/client/lol",
    "      rms:",
    "        rms_heartbeat_interval_seconds: 60",
    "      voice:",
    "        access_token_uri: https://vts.lol.qq.com:18088/vts/v1/access_token",
    "        auth_token_uri: https://vts.lol.qq.com:18088/vts/v1/auth_token",
    "        jwt2gvt_url: https://api.gvoice.qq.com/lol/v1/jwt2gvt",
    "        provider: gvoice",
    "        use_external_auth: true",
    "        voice_domain: gvoice_ch",
    "        voice_url: null",
    "    web_region: staging.na",
    "web_assets_base_path: https://game.gtimg.cn/",
};

std::string BuildTemplate(const char* landingUrlLine) {
  std::string text;
  for (std::size_t i = 0; i < kLineCount; ++i) {
    // With 52 lines the text ends in CR LF, as the loop adds it after the last line too.
    text += (i + 1 == kLandingUrlLine) ? landingUrlLine : kLines[i];
    text += "\r\n";
  }
  return text;
}

}  // namespace

const std::string& BlankHomePageTemplate() {
  // Initialized once, and safely even with concurrent first calls, as C++11 guarantees for
  // function-local statics.
  static const std::string text = BuildTemplate(kBlankLandingUrl);
  return text;
}

const std::string& UsHomePageTemplate() {
  static const std::string text = BuildTemplate(kUsLandingUrl);
  return text;
}

}  // namespace velmora
