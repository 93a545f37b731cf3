/*
 * Turns the JSON snapshot of a screen into a flat list of widgets and answers questions about it.
 * The View constructor copies the widgets in the order given, and the lookups scan that list from
 * the front, so the first match wins. Readouts such as distance, speed and countdown are found as
 * widgets and then passed to the text parsers. Absence is an ordinary result: lookups give null
 * and parsers give nullopt, so callers must test before use.
 */
#include "tests/app/player/Screen.hpp"

#include <cctype>
#include <cstdlib>

#include <fmt/format.h>

namespace pc::player {

namespace {

// Matches whole path components only: "HUD/Meters" fits "Canvas/HUD/Meters" but not
// "Canvas/OldHUD/Meters", because the character before the tail must be a slash.
bool EndsWithPath(std::string_view path, std::string_view tail) {
  if (path == tail) return true;
  return path.size() > tail.size() && path.substr(path.size() - tail.size()) == tail &&
         path[path.size() - tail.size() - 1] == '/';
}

// The number at the start of `text` (after spaces); thousands separators "," are skipped.
std::optional<double> LeadingNumber(std::string_view text, std::size_t* used = nullptr) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string digits;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits += text[i++];
  bool any = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
      any = true;
    } else if (c == '.') {
      digits += c;
    } else if (c == ',' && any && i + 1 < text.size() &&
               std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      // a thousands separator
    } else {
      break;
    }
  }
  // A lone sign or dot is not a number; at least one digit must have been seen.
  if (!any) return std::nullopt;
  if (used) *used = i - start;
  // The copy in `digits` has lost its commas, so "1,234" gives 1234, and it is null-terminated as
  // strtod requires, which a string_view need not be.
  return std::strtod(digits.c_str(), nullptr);
}

}  // namespace

// A bare number counts as metres: "162 m" gives 162 and "1.2 km" gives 1200. Any other unit gives
// nullopt rather than a wrongly scaled distance.
std::optional<double> ParseMetres(std::string_view text) {
  std::size_t used = 0;
  const std::optional<double> v = LeadingNumber(text, &used);
  if (!v) return std::nullopt;
  std::string_view rest = text.substr(used);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (rest.empty() || rest == "m") return v;
  if (rest == "km") return *v * 1000.0;
  return std::nullopt;
}

std::optional<double> ParseClock(std::string_view text) {
  std::vector<int> parts;
  std::string cur;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      cur += c;
    } else if (c == ':' && !cur.empty()) {
      parts.push_back(std::atoi(cur.c_str()));
      cur.clear();
    } else if (c != ' ') {
      // Also reached by a colon with no digits before it, so ":30" and "1::30" are rejected.
      return std::nullopt;
    }
  }
  if (cur.empty()) return std::nullopt;
  parts.push_back(std::atoi(cur.c_str()));
  // Three parts are minutes, seconds and hundredths, not hours: "01:23:45" is 60 + 23 + 0.45 =
  // 83.45 seconds.
  if (parts.size() == 3) return parts[0] * 60.0 + parts[1] + parts[2] / 100.0;
  if (parts.size() == 2) return parts[0] * 60.0 + parts[1];
  return std::nullopt;
}

// The number must open the text; words ahead of it give nullopt even when the unit is there.
std::optional<double> ParseKmh(std::string_view text) {
  const std::size_t unit = text.find("km/h");
  if (unit == std::string_view::npos) return std::nullopt;
  return LeadingNumber(text.substr(0, unit));
}

View::View(const nlohmann::json& a) {
  // Keys are tested before indexing because operator[] on a const json object must not be given a
  // missing key.
  if (a.contains("size") && a["size"].is_array() && a["size"].size() == 2) {
    width = a["size"][0].get<float>();
    height = a["size"][1].get<float>();
  }
  if (!a.contains("widgets")) return;
  for (const auto& j : a["widgets"]) {
    Widget w;
    w.path = j.value("path", "");
    w.name = j.value("name", "");
    if (j.contains("rect") && j["rect"].size() == 4) {
      w.x = j["rect"][0].get<float>();
      w.y = j["rect"][1].get<float>();
      w.w = j["rect"][2].get<float>();
      w.h = j["rect"][3].get<float>();
    }
    if (j.contains("center") && j["center"].size() == 2) {
      w.cx = j["center"][0].get<float>();
      w.cy = j["center"][1].get<float>();
    }
    w.text = j.value("text", "");
    w.caption = j.value("caption", "");
    w.button = j.value("button", false);
    w.hold = j.value("hold", false);
    w.interactable = j.value("interactable", false);
    widgets.push_back(std::move(w));
  }
}

// The pointer refers into `widgets`, so it lasts only as long as this View and its unchanged list.
const Widget* View::At(std::string_view path) const {
  for (const Widget& w : widgets)
    if (EndsWithPath(w.path, path)) return &w;
  return nullptr;
}

const Widget* View::Button(std::string_view caption) const {
  for (const Widget& w : widgets)
    if (w.button && w.caption == caption) return &w;
  return nullptr;
}

const Widget* View::Label(std::string_view text) const {
  for (const Widget& w : widgets)
    if (w.text == text) return &w;
  return nullptr;
}

// Finds `part` anywhere inside a text, where Label needs the whole text to be equal.
bool View::Shows(std::string_view part) const {
  for (const Widget& w : widgets)
    if (!w.text.empty() && w.text.find(part) != std::string::npos) return true;
  return false;
}

const Widget* View::Named(std::string_view name) const {
  for (const Widget& w : widgets)
    if (w.name == name) return &w;
  return nullptr;
}

// The marker is found through its distance label: "HUD/Target/Meters" leads to "HUD/Target". Null
// if the label or its parent is not in the list.
const Widget* View::Marker() const {
  const Widget* meters = Named("Meters");
  if (!meters) return nullptr;
  const std::size_t slash = meters->path.rfind('/');
  if (slash == std::string::npos) return nullptr;
  return At(meters->path.substr(0, slash));
}

std::optional<double> View::MarkerMetres() const {
  const Widget* meters = Named("Meters");
  return meters ? ParseMetres(meters->text) : std::nullopt;
}

std::optional<double> View::SpeedKmh() const {
  for (const Widget& w : widgets)
    if (auto v = ParseKmh(w.text)) return v;
  return std::nullopt;
}

std::optional<double> View::CountdownSeconds() const {
  const Widget* t = Named("RemainingTime");
  return t ? ParseClock(t->text) : std::nullopt;
}

std::string View::Describe() const {
  std::string out;
  for (const Widget& w : widgets) {
    // The marker is kept even as a plain box, since its position gives the bearing.
    if (!w.button && w.text.empty() && &w != Marker()) continue;  // plain boxes say little
    out += fmt::format("    {} at ({:.0f},{:.0f}) {:.0f}x{:.0f}", w.path, w.x, w.y, w.w, w.h);
    if (!w.text.empty()) out += fmt::format(" \"{}\"", w.text.substr(0, 80));
    if (w.button)
      out +=
          fmt::format(" [button \"{}\"{}]", w.caption, w.interactable ? "" : ", not interactable");
    out += '\n';
  }
  if (out.empty()) out = "    (nothing but plain boxes)\n";
  return out;
}

}  // namespace pc::player
