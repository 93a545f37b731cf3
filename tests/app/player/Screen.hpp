#pragma once
// What the player sees, as the automation command `screen` reports it: the visible widgets
// in draw order, each with its path, its rectangle in pixels (origin top-left), its text
// and whether it is a button that takes presses. Plus the readings a player takes off the
// screen: the guidance marker and its distance, the speed, the countdown.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pc::player {

struct Widget {
  std::string path;
  std::string name;
  float x = 0, y = 0, w = 0, h = 0;  // pixels, top-left corner and size
  float cx = 0, cy = 0;              // centre
  std::string text;                  // a label's text ("" for none)
  std::string caption;               // a button's labels
  bool button = false;
  bool hold = false;  // a button held down (pedals, steering)
  bool interactable = false;
};

class View {
 public:
  View() = default;
  explicit View(const nlohmann::json& answer);

  float width = 1920, height = 1080;
  std::vector<Widget> widgets;
  double time = -1;  // game time when it was taken, when known

  // The widget at exactly this path, or whose path ends in "/" + path.
  const Widget* At(std::string_view path) const;
  // A button showing this caption (exactly, case-sensitive), interactable or not.
  const Widget* Button(std::string_view caption) const;
  // A label showing exactly this text.
  const Widget* Label(std::string_view text) const;
  // Whether any label shows text that contains `part`.
  bool Shows(std::string_view part) const;
  // The first label whose name is `name`.
  const Widget* Named(std::string_view name) const;

  // The guidance marker (the image that carries the "Meters" distance label) and the
  // distance it shows, metres; nothing while it is not on screen.
  const Widget* Marker() const;
  std::optional<double> MarkerMetres() const;
  // The speed readout "N km/h".
  std::optional<double> SpeedKmh() const;
  // The mission countdown "mm:ss:hh", seconds.
  std::optional<double> CountdownSeconds() const;

  // One line a widget, for failure messages.
  std::string Describe() const;
};

// "162.11581", "162 m", "1,204 m" -> metres; nothing for text without a number.
std::optional<double> ParseMetres(std::string_view text);
// "00:43:03" (minutes, seconds, hundredths) or "01:05" -> seconds.
std::optional<double> ParseClock(std::string_view text);
// "37 km/h" -> 37.
std::optional<double> ParseKmh(std::string_view text);

}  // namespace pc::player
