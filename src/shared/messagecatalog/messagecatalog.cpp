/*
 * Keeps one process-wide Bundle of messages per normalised language tag and a Localizer holding
 * the parsed preference list. AddMessages normalises the tag, records each language once in
 * registration order and merges its messages, a repeated ID overwriting the earlier text. Get
 * matches the preferences against the registered languages, then against the languages that
 * actually hold the key, and stops the program when neither gives a text. The Localizer points
 * into i18nBundle, so ReSet replaces the bundle and then rebuilds the localizer through
 * SetLocalLG.
 */
#include "shared/messagecatalog/messagecatalog.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "shared/errors/fatal.h"
#include "shared/tools/tools.h"

namespace mg::msgcat {
namespace {

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// A language tag in canonical comparison form ("zh-CN", "en"), or nothing
// when the text is not a well-formed tag: subtags of 1 to 8 letters or
// digits separated by "-" (or "_"), the first one of 2 to 8 letters.
std::optional<std::string> normalizeTag(const std::string& text) {
  std::string t = lower(text);
  // Underscores count as separators and everything is lower-cased: "zh_CN" becomes "zh-cn".
  std::replace(t.begin(), t.end(), '_', '-');
  if (t.empty()) return std::nullopt;
  size_t start = 0;
  bool first = true;
  // After a trailing or doubled "-" the next subtag is empty and rejected, so "en-" and "en--us"
  // fail.
  while (start <= t.size()) {
    size_t end = t.find('-', start);
    if (end == std::string::npos) end = t.size();
    std::string_view sub(t.data() + start, end - start);
    if (sub.empty() || sub.size() > 8) return std::nullopt;
    for (char c : sub) {
      bool letter = c >= 'a' && c <= 'z';
      bool digit = c >= '0' && c <= '9';
      if (first ? !letter : !(letter || digit)) return std::nullopt;
    }
    // The first subtag needs at least two letters: "x-foo" is rejected.
    if (first && sub.size() < 2) return std::nullopt;
    first = false;
    start = end + 1;
  }
  return t;
}

std::string primary(const std::string& tag) { return tag.substr(0, tag.find('-')); }

// Parses an Accept-Language-style list ("zh-CN,zh;q=0.9,en;q=0.8") into tags
// by descending quality; entries with quality 0 and the wildcard are left
// out. A list that does not parse gives no preferences.
std::vector<std::string> parseAcceptLanguage(const std::string& text) {
  struct Entry {
    std::string tag;
    double q;
  };
  std::vector<Entry> entries;
  size_t start = 0;
  // Using <= lets the item after the last comma be read; empty items are skipped.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string item = trim(text.substr(start, end - start));
    start = end + 1;
    if (item.empty()) continue;
    double q = 1.0;
    auto semi = item.find(';');
    if (semi != std::string::npos) {
      std::string param = trim(item.substr(semi + 1));
      item = trim(item.substr(0, semi));
      // Any parameter other than q, or a malformed q, rejects the whole list, leaving no
      // preferences.
      if (param.size() < 3 || (param[0] != 'q' && param[0] != 'Q') || param[1] != '=') return {};
      std::string num = param.substr(2);
      char* endp = nullptr;
      q = std::strtod(num.c_str(), &endp);
      // A quality outside 0 to 1 or with trailing characters, such as "en;q=1.5", also rejects the
      // whole list.
      if (num.empty() || *endp != '\0' || q < 0 || q > 1) return {};
    }
    if (item == "*") continue;
    auto tag = normalizeTag(item);
    if (!tag) return {};
    if (q > 0) entries.push_back({*tag, q});
  }
  // stable_sort keeps the written order among equal qualities: "fr,en;q=0.8,de;q=0.8" gives fr,
  // en, de.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.q > b.q; });
  std::vector<std::string> out;
  for (auto& e : entries) out.push_back(std::move(e.tag));
  return out;
}

struct Bundle {
  std::string defaultTag = "en";
  // "en" is registered from the start, so the default language is always a candidate.
  std::vector<std::string> languages{"en"};  // order of first registration, default first
  std::map<std::string, std::map<std::string, std::string>> messages;
};

struct Localizer {
  const Bundle* bundle = nullptr;
  std::vector<std::string> prefs;
};

std::unique_ptr<Bundle> i18nBundle;
std::unique_ptr<Localizer> tr;

// The best of `candidates` (default first) for the preferences: the first
// preference equal to a candidate, else the first whose primary language
// equals a candidate's; the default language when nothing fits.
std::string match(const std::vector<std::string>& prefs, const std::vector<std::string>& candidates,
                  const std::string& fallback) {
  for (const auto& p : prefs) {
    for (const auto& c : candidates) {
      // Each preference tries an exact match before a primary one: "zh-tw" against en and zh-cn
      // has no exact match, then "zh" picks zh-cn.
      if (p == c) return c;
    }
    for (const auto& c : candidates) {
      if (primary(p) == primary(c)) return c;
    }
  }
  return fallback;
}

const std::string* lookup(const Bundle& b, const std::string& tag, const std::string& key) {
  auto lang = b.messages.find(tag);
  if (lang == b.messages.end()) return nullptr;
  auto msg = lang->second.find(key);
  return msg == lang->second.end() ? nullptr : &msg->second;
}

}  // namespace

void ReSet() {
  i18nBundle = std::make_unique<Bundle>();
  SetLocalLG("");
}

void SetLocalLG(const std::string& lg) {
  std::string text = lg.empty() ? tools::GetLocalSystemLang(true) : lg;
  // Created on demand so that SetLocalLG works before any ReSet.
  if (!i18nBundle) i18nBundle = std::make_unique<Bundle>();
  auto loc = std::make_unique<Localizer>();
  loc->bundle = i18nBundle.get();
  loc->prefs = parseAcceptLanguage(text);
  // The localizer is replaced whole, so Get never sees a half-filled preference list.
  tr = std::move(loc);
}

errors::Error AddMessages(const std::string& tag, const std::vector<Message>& messages) {
  auto norm = normalizeTag(tag);
  if (!norm) return errors::New("language: tag is not well-formed: " + errors::Quote(tag));
  if (!i18nBundle) i18nBundle = std::make_unique<Bundle>();
  Bundle& b = *i18nBundle;
  // A tag registered twice keeps its first place in the order.
  if (std::find(b.languages.begin(), b.languages.end(), *norm) == b.languages.end()) {
    b.languages.push_back(*norm);
  }
  auto& table = b.messages[*norm];
  for (const auto& m : messages) table[m.ID] = m.Other;
  return {};
}

std::string Get(const std::string& Key) {
  // Before any SetLocalLG or ReSet, keys come back unchanged.
  if (!tr || !tr->bundle) return Key;
  const Bundle& b = *tr->bundle;
  std::string tag = match(tr->prefs, b.languages, b.defaultTag);
  if (const std::string* text = lookup(b, tag, Key)) return *text;
  // Second pass: the candidates are the default plus each other language with non-empty text for
  // Key. With preference de, languages en, de, fr, and Key held only by fr, de is picked first and
  // misses; holders are en and fr, no preference fits, so en is tried again.
  if (b.languages.size() > 1) {
    std::vector<std::string> holders{b.defaultTag};
    for (const auto& lang : b.languages) {
      if (lang == b.defaultTag) continue;
      const std::string* text = lookup(b, lang, Key);
      if (text && !text->empty()) holders.push_back(lang);
    }
    tag = match(tr->prefs, holders, b.defaultTag);
    if (const std::string* text = lookup(b, tag, Key)) return *text;
  }
  // Reached when neither pass finds a text for Key.
  fatal::Stop("message " + errors::Quote(Key) + " not found");
}

}  // namespace mg::msgcat
