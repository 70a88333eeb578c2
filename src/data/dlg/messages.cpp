/*
 * Holds the interface's English and Chinese message tables and registers them with the message
 * catalogue under "en" and "zh". Each table is built once, on its first call, and handed out by
 * reference. Init registers both tables and then picks the catalogue's current language from the
 * configuration.
 */
#include "data/dlg/messages.h"

#include "data/config/config.h"

namespace mg::dlg {

// "\x1b[33;7m" ... "\x1b[0m" in the key help marks its last line in yellow,
// reversed. The blanks inside the Chinese texts are part of them.
const std::vector<msgcat::Message>& EnglishMessages() {
  // A function-local static is built on the first call and lives until exit. That is why the
  // function can return a reference, and C++ makes this first build thread-safe.
  static const std::vector<msgcat::Message> messages = {
    {"menu", "Menu"},
    {"list", "List"},
    {"view", "View"},
    {"run", "Run ⏯ "},
    {"set", "Set 🛠 "},
    {"clipboardBtn", "Copy to clipboard"},
    {"out_dir", "out dir:"},
    {"db_type", " db type:"},
    {"db_host", "db host:"},
    {"db_port", "db port:"},
    {"db_usename", "db username:"},
    {"db_pwd", "db password:"},
    {"db_name", "db name:"},
    {"is_dev", "is dev:"},
    {"is_simple", "is simple :"},
    {"is_out_sql", "is out sql :"},
    {"is_out_func", "is out func :"},
    {"is_foreign_key", "is foreign key:"},
    {"is_gui", "is show gui:"},
    {"is_table_name", "is table name:"},
    {"url_tag", "url tag:"},
    {"db_tag", "db tag:"},
    {"language", "Language:"},
    {"true", "true"},
    {"false", "false"},
    {"save", "Save"},
    {"cancel", "Cancel"},
    {"about", "About"},
    {"log_run", " Enter : run \n ↑ ↓: Selection of this view \n Tab : Multi view switching \n Ctrl+C : quit; \n Ctrl+Q : backup \n Mouse operation supported \n \n \x1b[33;7m Enter to execute \x1b[0m"},
    {"log_set", " Enter : run \n ↑ ↓: Selection of this view \n Tab : Multi view switching \n Ctrl+C : quit \n Ctrl+Q : backup \n Mouse operation supported \n \n \x1b[33;7m Enter enter to open the settings window \x1b[0m"},
    {"copy_failed", "copy failed:"},
  };
  return messages;
}

const std::vector<msgcat::Message>& ChineseMessages() {
  // The IDs here match the English table one for one. So whichever language is set, every ID the
  // interface asks for has a text.
  static const std::vector<msgcat::Message> messages = {
    {"menu", "菜单"},
    {"list", "列表"},
    {"view", "视图"},
    {"run", "执 行 ⏯ "},
    {"set", "设 置 🛠 "},
    {"clipboardBtn", "复 制 到 剪 切 板 "},
    {"out_dir", " 输 出 目 录 :"},
    {"db_type", " 数 据 库 类 型 :"},
    {"db_host", " 数 据 库 地 址 :"},
    {"db_port", " 数 据 库 端 口 :"},
    {"db_usename", " 数 据 库 用 户 名 :"},
    {"db_pwd", " 数 据 库 密 码:"},
    {"db_name", " 数 据 库 名 字 :"},
    {"is_dev", " 开 发 模 式:"},
    {"is_simple", " 简 单 输 出 :"},
    {"is_out_sql", " 输 出 sql 原 :"},
    {"is_out_func", " 输 出 快 捷 函 数 :"},
    {"is_foreign_key", " 导 出 外 键 :"},
    {"is_gui", " 界 面 模 式 :"},
    {"is_table_name", " 生 成 表 名 :"},
    {"url_tag", " web 标 签:"},
    {"db_tag", " 数 据 库 标 签 :"},
    {"language", " 语 言 :"},
    {"true", " 是"},
    {"false", " 否"},
    {"save", " 保 存 "},
    {"cancel", " 取 消 "},
    {"about", " 关 于 作 者"},
    {"log_run", " Enter : 执 行 \n ↑ ↓: 本 视 图 选 择 \n Tab : 多 视 图 切 换 \n Ctrl+C : 退 出 应 用 \n Ctrl+Q : 退 出 对 话 框 \n 支 持 鼠 标 操 作 方 式 \n \n \x1b[33;7m 输 入 Enter 直 接 执 行 \x1b[0m\n "},
    {"log_set", " Enter : 执 行 \n ↑ ↓: 本 视 图 选 择 \n Tab : 多 视 图 切 换\n Ctrl+C : 退 出 应 用 \n Ctrl+Q : 退 出 对 话 框 \n 支 持 鼠 标 操 作 方 式 \n \n \x1b[33;7m 输 入 Enter 打 开 设 置 窗 口 \x1b[0m\n "},
    {"copy_failed", " 复 制 失 败 :"},
  };
  return messages;
}

errors::Error addEnglish() { return msgcat::AddMessages("en", EnglishMessages()); }

errors::Error addChinese() { return msgcat::AddMessages("zh", ChineseMessages()); }

void Init() {
  // The Error each registration returns is dropped here, so start-up goes on whatever AddMessages
  // reports.
  addChinese();
  addEnglish();
  // Only a configured language equal to kLanguageEnglish selects "en". The Chinese choice, or any
  // other or unset value, selects "zh".
  msgcat::SetLocalLG(config::GetLG() == config::kLanguageEnglish ? "en" : "zh");
}

}  // namespace mg::dlg
