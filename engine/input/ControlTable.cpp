/*
 * Turns binding text into ControlBinding records and holds the built-in default text. The parser
 * takes the text a line at a time, strips the comment, cuts off three words and resolves what is
 * left through the name lookup of the line's source. A line with content ends either as one
 * binding or as one error message, and a bad line does not stop the ones after it. Bindings keep
 * the order of the text, because later code refers to them by index.
 */
#include "engine/input/ControlTable.hpp"

#include <SDL2/SDL_gamecontroller.h>

#include <charconv>

#include <fmt/format.h>

#include "engine/input/KeyNames.hpp"

namespace pc {

const std::string_view kDefaultControlTable = R"(
# control   source  value  input
steer       key     -1     Left
steer       key     -1     A
steer       key      1     Right
steer       key      1     D
throttle    key      1     Up
throttle    key      1     W
brake       key      1     Down
brake       key      1     S
brake       key      1     Space
handbrake   key      1     Left Shift
siren       key      1     Q
siren2      key      1     X
siren3      key      1     Z
buzzer      key      1     B
lights      key      1     L
lamp        key      1     K
lamp2       key      1     J
indicatorLeft  key   1     ,
indicatorRight key   1     .
music       key      1     M
help        key      1     F1
horn        key      1     H
camera      key      1     C
enterExit   key      1     E
pause       key      1     Escape
radio       key      1     R
spray       key      1     F
waterView   key      1     V
accept      key      1     Return
decline     key      1     Backspace
resetCar    key      1     T
minimap     key      1     N
menuLeft    key      1     Left
menuRight   key      1     Right
menuOk      key      1     Return
mode1       key      1     1
mode2       key      1     2
mode3       key      1     3
levelSet    key      1     4
dailyReward key      1     G
freeCoins   key      1     F
freeCoinTask1 key    1     1
freeCoinTask2 key    1     2
freeCoinTask3 key    1     3
freeCoinTask4 key    1     4
freeCoinTask5 key    1     5
upgrades    key      1     U
upgrade1    key      1     1
upgrade2    key      1     2
upgrade3    key      1     3
upgrade4    key      1     4
showroomTurn key    -1     Q
showroomTurn key     1     E
officerName key      1     N
followDistanceDown key 1   Left
followDistanceUp   key 1   Right
followHeightDown   key 1   Down
followHeightUp     key 1   Up
followFovDown      key 1   -
followFovUp        key 1   =
settings    key      1     O
volumeDown  key      1     Left
volumeUp    key      1     Right
languageNext key     1     L
multisamplingNext key 1    M
renderScaleDown key  1     Down
renderScaleUp key    1     Up
privacyPolicy key    1     P
privacyOptions key   1     I
# The no-connection banner's OK: keys of its own, as the banner never holds the game's input.
dismissWarning key   1     Delete

steer       axis     1     leftx
aimUp       axis    -1     lefty
throttle    axis     1     righttrigger
brake       axis     1     lefttrigger
handbrake   button   1     a
enterExit   button   1     y
siren       button   1     x
siren2      button   1     b
radio       button   1     rightstick
indicatorStick axis  1     rightx
lights      button   1     dpup
horn        button   1     leftstick
camera      button   1     rightshoulder
pause       button   1     start
spray       button   1     leftshoulder
waterView   button   1     dpdown
accept      button   1     dpright
decline     button   1     dpleft
resetCar    button   1     back
menuLeft    button   1     dpleft
menuRight   button   1     dpright
menuOk      button   1     a
mode1       button   1     x
mode2       button   1     y
mode3       button   1     b
dailyReward button   1     dpdown
freeCoins   button   1     leftshoulder
freeCoinTask1 button 1     x
freeCoinTask2 button 1     y
freeCoinTask3 button 1     b
freeCoinTask4 button 1     leftshoulder
freeCoinTask5 button 1     rightshoulder
upgrades    button   1     dpup
upgrade1    button   1     x
upgrade2    button   1     y
upgrade3    button   1     b
upgrade4    button   1     rightshoulder
showroomTurn axis    1     rightx
officerName button   1     rightshoulder
followDistanceDown button 1 dpleft
followDistanceUp   button 1 dpright
followHeightDown   button 1 dpdown
followHeightUp     button 1 dpup
followFovDown      button 1 leftshoulder
followFovUp        button 1 rightshoulder
settings    button   1     back
volumeDown  button   1     dpleft
volumeUp    button   1     dpright
languageNext button  1     y
multisamplingNext button 1 rightshoulder
renderScaleDown button 1   dpdown
renderScaleUp button 1     dpup
privacyPolicy button 1     x
privacyOptions button 1    b
dismissWarning button 1    guide
# Held left shoulder: the equipment's second row (the plain buttons keep their first use).
siren3      button   1     leftshoulder+x
buzzer      button   1     leftshoulder+b
lamp        button   1     leftshoulder+dpleft
lamp2       button   1     leftshoulder+dpright
music       button   1     leftshoulder+y
help        button   1     leftshoulder+back
minimap     button   1     leftshoulder+dpup
)";

namespace {

// Returns a view into the caller's text, so the text must outlive the result. Stripping '\r' lets
// text with CRLF line ends parse like any other.
std::string_view Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Splits off the first whitespace-separated word.
std::string_view NextWord(std::string_view& s) {
  // Blanks go first, so runs of spaces used to align columns count as one separator. An exhausted
  // line gives an empty word, which the parser's missing-field test relies on.
  s = Trim(s);
  // With no blank left this is npos, and substr then takes the whole rest as the word.
  const auto end = s.find_first_of(" \t");
  const std::string_view word = s.substr(0, end);
  s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
  return word;
}

}  // namespace

ControlTable ParseControlTable(std::string_view text) {
  ControlTable out;
  int lineNo = 0;
  while (!text.empty()) {
    // Counted before blank and comment lines are skipped, so the number in an error matches the
    // line in the text.
    ++lineNo;
    const auto nl = text.find('\n');
    // A last line without a newline works too: nl is npos, the line is the whole rest, and text
    // becomes empty, which ends the loop.
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    // The cut is made wherever '#' stands, so an input name containing that character cannot be
    // written in a table.
    if (const auto hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;

    // Only records the message. Each use must be followed by continue, or the half-filled binding
    // would be pushed at the end of the loop.
    auto fail = [&](std::string_view why) {
      out.errors.push_back(fmt::format("line {}: {}", lineNo, why));
    };
    ControlBinding b;
    b.control = std::string(NextWord(line));
    const std::string_view source = NextWord(line);
    const std::string_view valueText = NextWord(line);
    // The input is all that remains, not one word, so "Left Shift" keeps its inner space. It is an
    // owned string because the SDL lookups need a terminated one and the suffix handling below
    // edits it.
    std::string input(Trim(line));
    if (b.control.empty() || source.empty() || valueText.empty() || input.empty()) {
      fail("expected <control> <source> <value> <input>");
      continue;
    }
    // from_chars stops at the first character it cannot use, so the end pointer is compared as
    // well: "1x" yields 1 but is rejected. It takes no leading plus sign, so "+1" is rejected too.
    const auto [ptr, ec] =
        std::from_chars(valueText.data(), valueText.data() + valueText.size(), b.value);
    if (ec != std::errc{} || ptr != valueText.data() + valueText.size()) {
      fail(fmt::format("'{}' is not a number", valueText));
      continue;
    }
    if (source == "key") {
      b.source = BindingSource::Key;
      b.code = KeyFromName(input);
      if (b.code == 0) {
        fail(fmt::format("unknown key '{}'", input));
        continue;
      }
    } else if (source == "axis") {
      b.source = BindingSource::ControllerAxis;
      // Reading back() needs a non-empty input, which the field check above ensures. For "leftx-"
      // half becomes -1 and the suffix is removed before the lookup, since SDL knows the axis only
      // as "leftx".
      if (input.back() == '+' || input.back() == '-') {
        b.half = input.back() == '+' ? 1 : -1;
        input.pop_back();
      }
      b.code = SDL_GameControllerGetAxisFromString(input.c_str());
      if (b.code == SDL_CONTROLLER_AXIS_INVALID) {
        fail(fmt::format("unknown controller axis '{}'", input));
        continue;
      }
    } else if (source == "button") {
      b.source = BindingSource::ControllerButton;
      // "leftshoulder+x" splits into held "leftshoulder" and input "x". Blanks around the '+' are
      // not stripped and would become part of the names. Only the first '+' splits, so a chord has
      // exactly one held button.
      if (const auto plus = input.find('+'); plus != std::string::npos) {
        const std::string held = input.substr(0, plus);
        input.erase(0, plus + 1);
        b.modifier = SDL_GameControllerGetButtonFromString(held.c_str());
        if (b.modifier == SDL_CONTROLLER_BUTTON_INVALID) {
          fail(fmt::format("unknown controller button '{}'", held));
          continue;
        }
      }
      b.code = SDL_GameControllerGetButtonFromString(input.c_str());
      if (b.code == SDL_CONTROLLER_BUTTON_INVALID) {
        fail(fmt::format("unknown controller button '{}'", input));
        continue;
      }
      // A plain button keeps modifier at -1 while code is a valid button by now, so this can only
      // match a chord such as "a+a".
      if (b.code == b.modifier) {
        fail(fmt::format("'{}' cannot be held with itself", input));
        continue;
      }
    } else {
      fail(fmt::format("unknown source '{}' (key, axis or button)", source));
      continue;
    }
    // Reached only when every field resolved; b is built afresh for each line, so half and
    // modifier never carry over from an earlier one.
    out.bindings.push_back(std::move(b));
  }
  return out;
}

}  // namespace pc
