// A message catalogue laid out wrongly is refused with the file, the category and the field
// named; an integer that only wraps into range is not taken for one in range.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "game/dispatch/calls/DispatchMessages.hpp"

namespace pc {
namespace {

using nlohmann::json;

json Good() {
  json cats = json::array();
  for (int t = 0; t < kSuspectCategoryCount; ++t)
    cats.push_back({{"tur", t}, {"tr", {"Şüpheli kaçıyor!"}}, {"en", {"A suspect is fleeing!"}}});
  return {{"categories", cats}};
}

TEST(DispatchMessagesValidation, BadCategoriesAreRefusedWithWhereAndWhat) {
  ASSERT_TRUE(DispatchMessagesFromJson(Good(), "m.json").has_value());
  struct Bad {
    const char* pointer;
    json value;
    const char* mentions;
  };
  const Bad cases[] = {
      {"/categories/1/tur", 4294967297ull, "category 2: \"tur\""},
      {"/categories/1/tur", -1, "category 2: \"tur\""},
      {"/categories/1/tur", 1.0, "category 2 has no integer"},
      {"/categories/2/en", "text", "category 3: \"en\""},
      {"/categories/2/tr/0", 5, "category 3: \"tr\""},
      {"/categories/3/tr/0", std::string(2000, 'x'), "category 4: \"tr\""},
      {"/categories/0", 3, "category 1"},
      {"/categories", json::object(), "categories"},
  };
  for (const Bad& b : cases) {
    json doc = Good();
    doc[json::json_pointer(b.pointer)] = b.value;
    LogCapture log;
    EXPECT_FALSE(DispatchMessagesFromJson(doc, "dispatch/messages.json").has_value()) << b.pointer;
    ASSERT_EQ(log.lines().size(), 1u) << b.pointer;
    EXPECT_NE(log.lines()[0].text.find("dispatch/messages.json"), std::string::npos);
    EXPECT_NE(log.lines()[0].text.find(b.mentions), std::string::npos) << log.lines()[0].text;
  }
}

}  // namespace
}  // namespace pc
