/*
 * Checks the dispatch message catalogue from two sides: the shipped lists are held against fixed
 * counts, texts and fingerprints, and small hand-written JSON files show what the loader refuses.
 * The content tests share one catalogue through Shipped(), where a list is picked by category
 * number and language. Fingerprint() reduces a list to one number, so the table need not repeat
 * the texts. An edit to a shipped text therefore needs a new fingerprint here, and a new count or
 * end entry where those change. The loader test writes its own files to a temporary folder and
 * leaves the shared catalogue alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/Log.hpp"
#include "game/dispatch/calls/DispatchMessages.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

using Lang = DispatchLanguage;

// The shipped catalogue, read once for the whole file.
const DispatchMessages& Shipped() {
  // The lambda runs on the first call only; later calls return the same object, so the reference
  // stays valid for every test.
  static const DispatchMessages m = [] {
    auto loaded = LoadDispatchMessages();
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a lambda
    // that returns the catalogue. After a failed load the tests go on with a default-built one.
    EXPECT_TRUE(loaded.has_value()) << "data/dispatch/messages.json must load";
    return loaded.value_or(DispatchMessages{});
  }();
  return m;
}

struct ListCase {
  int tur;
  Lang lang;
  std::size_t count;
  const char* first;
  const char* last;
  uint64_t fingerprint;  // FNV-1a (64 bit) of the entries joined by '\n', UTF-8
};

// Order counts, since each byte is mixed into the result of all bytes before it: swapping two
// different entries changes the number. The multiplication is meant to wrap modulo 2^64, which
// unsigned arithmetic guarantees. An empty list returns the start value unchanged.
uint64_t Fingerprint(const std::vector<std::string>& list) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The separator goes between entries only, never before the first. It makes the entry borders
    // count: "ab", "c" and "a", "bc" hold the same letters but hash differently.
    if (i > 0) h = (h ^ static_cast<unsigned char>('\n')) * 0x100000001b3ULL;
    // Read as unsigned char, since the bytes of letters such as ş are above 127 and a signed char
    // would be sign-extended into the upper bits before the XOR.
    for (unsigned char ch : list[i]) h = (h ^ ch) * 0x100000001b3ULL;
  }
  return h;
}

// Counts, the first and last entry, and a fingerprint of every list in stored order: any
// changed letter, apostrophe or position shows.
const ListCase kLists[] = {
    {0, Lang::Turkish, 50, "Polis kontrol noktasında durmayan bir kamyon hızla uzaklaştı!",
     "Kamyon sürücüsü, tüm uyarılara rağmen durmuyor ve hızını artırıyor!", 0x5d0bff66b8568fe0ULL},
    {0, Lang::English, 40, "A truck failed to stop at a police checkpoint and fled at high speed!",
     "A suspicious truck suddenly sped away from a gas station!", 0xef154a6b137db268ULL},
    {1, Lang::Turkish, 48,
     "Market çalışanları tarafından yakalanan bir erkek şahıs, hızla kaçıyor!",
     "Bir erkek şahıs, bir elektronik mağazasından pahalı bir ürün çaldı ve koşarak uzaklaşıyor!",
     0x425cd4a5d5128785ULL},
    {1, Lang::English, 27, "A male suspect caught by store employees is fleeing!",
     "Police attempted to stop a male suspect, but he ran into a wooded area!",
     0xf1740bcd00823850ULL},
    {2, Lang::Turkish, 48, "Güvenlik kamerasına yakalanan bir kadın şahıs, hızla kaçıyor!",
     "Bir kadın şahıs, kontrol noktasından kaçarak hızla uzaklaştı!", 0x148d113246336259ULL},
    {2, Lang::English, 48, "A female suspect caught on security cameras is running away!",
     "A female suspect is attempting to escape by blending into a festival crowd!",
     0x8ade75b7fc041d9cULL},
    {3, Lang::Turkish, 50,
     "Polis ekiplerinden kaçan bir araç, şehir içinde yüksek hızla ilerliyor!",
     "Araç, bir kavşakta dönüş yasağını ihlal ederek kaçtı!", 0x37ac1c00a5d88aeaULL},
    {3, Lang::English, 49, "A vehicle is speeding through the city, evading police units!",
     "The vehicle ignored a no-turn sign at an intersection!", 0x34bc8b5d234c7474ULL},
};

TEST(DispatchMessagesTest, EveryListHasItsCountInStoredOrder) {
  std::size_t total = 0;
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(testing::Message()
                 << "tur " << c.tur << (c.lang == Lang::English ? " en" : " tr"));
    const auto* list = Shipped().List(c.tur, c.lang);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), c.count);
    total += list->size();
    // front() and back() are undefined on an empty list; the count check above has already
    // reported it.
    if (list->empty()) continue;
    EXPECT_EQ(list->front(), c.first);
    EXPECT_EQ(list->back(), c.last);
    EXPECT_EQ(Fingerprint(*list), c.fingerprint);
  }
  // The sum of the eight counts in the table: 90 for tur 0, 75 for tur 1, 96 for tur 2 and 99 for
  // tur 3.
  EXPECT_EQ(total, 360u);
}

TEST(DispatchMessagesTest, EntriesKeepTheirExactPunctuationAndLetters) {
  const auto& m = Shipped();
  // 1-based positions as the lists are numbered.
  struct Entry {
    int tur;
    Lang lang;
    // Must be at least 1, as the lookup subtracts one: number 23 reads index 22.
    std::size_t number;
    const char* text;
  };
  const Entry entries[] = {
      // A typographic apostrophe (U+2019) ...
      {1, Lang::English, 23, "A male suspect fled after breaking a coffee shop\u2019s register!"},
      // ... and a plain one, each exactly as the game has it.
      {1, Lang::Turkish, 17,
       "Bir erkek şahıs, bir ATM'yi kurcalarken görüldü ve polis yaklaşınca kaçtı!"},
      {0, Lang::Turkish, 5,
       "Ağır tonajlı bir kamyon, ani şerit değiştirerek trafiği tehlikeye sokuyor!"},
      {0, Lang::Turkish, 30,
       "Bir kamyon, polis ekiplerini atlatmaya çalışarak aniden U dönüşü yaptı!"},
      {2, Lang::Turkish, 15,
       "Bir kadın şahıs, aniden koşmaya başlayarak izini kaybettirmeye çalışıyor!"},
      {3, Lang::English, 45, "The vehicle left a gas station in a hurry without fueling!"},
  };
  for (const Entry& e : entries) {
    const auto* list = m.List(e.tur, e.lang);
    ASSERT_NE(list, nullptr);
    // Stops the test before a list that is too short is indexed past its end.
    ASSERT_GE(list->size(), e.number);
    EXPECT_EQ((*list)[e.number - 1], e.text) << "tur " << e.tur << " entry " << e.number;
  }
}

TEST(DispatchMessagesTest, OnlyTheTurkishWomenListRepeatsOneEntry) {
  const auto& m = Shipped();
  for (int tur = 0; tur < kSuspectCategoryCount; ++tur) {
    for (Lang lang : {Lang::Turkish, Lang::English}) {
      const auto& list = *m.List(tur, lang);
      std::map<std::string, std::vector<std::size_t>> where;
      // Groups the 1-based positions by exact text, so entries that differ in a single byte are
      // not repeats. Positions are added in rising order, which is why the expected pair is
      // written 15, 35.
      for (std::size_t i = 0; i < list.size(); ++i) where[list[i]].push_back(i + 1);
      std::vector<std::vector<std::size_t>> repeats;
      for (const auto& [text, at] : where)
        if (at.size() > 1) repeats.push_back(at);
      if (tur == kTurKadin && lang == Lang::Turkish) {
        ASSERT_EQ(repeats.size(), 1u);
        EXPECT_EQ(repeats[0], (std::vector<std::size_t>{15, 35}));
      } else {
        EXPECT_TRUE(repeats.empty()) << "tur " << tur;
      }
    }
  }
}

TEST(DispatchMessagesTest, NoEntryIsBlankOrCarriesStrayWhitespaceOrQuotes) {
  const auto& m = Shipped();
  for (int tur = 0; tur < kSuspectCategoryCount; ++tur)
    for (Lang lang : {Lang::Turkish, Lang::English})
      for (const std::string& t : *m.List(tur, lang)) {
        // ASSERT, because front() and back() below need at least one character.
        ASSERT_FALSE(t.empty());
        EXPECT_NE(t.front(), ' ') << t;
        EXPECT_NE(t.back(), ' ') << t;
        EXPECT_EQ(t.find('"'), std::string::npos) << t;
        // A line break inside an entry would also blur the fingerprint, which uses the same
        // character to part entries.
        EXPECT_EQ(t.find('\n'), std::string::npos) << t;
      }
}

TEST(DispatchMessagesTest, CategoryOutsideZeroToThreeHasNoList) {
  // -1 and 4 are the nearest values on either side of the valid range 0 to 3.
  for (int tur : {-1, 4, 100})
    for (Lang lang : {Lang::Turkish, Lang::English}) EXPECT_EQ(Shipped().List(tur, lang), nullptr);
}

// Bad content: the loader logs one error and yields nothing, never a partial catalogue.
TEST(DispatchMessagesTest, MalformedCatalogueIsRefusedWithAnError) {
  const auto dir = pc::test::TempRoot() / "pc_d1_messages";
  std::filesystem::create_directories(dir);
  // Three valid categories without the enclosing brackets. A case closes the array at once, or
  // first appends a fourth object with its leading comma.
  const std::string full =
      R"({"tur":0,"tr":["a"],"en":["b"]},{"tur":1,"tr":[],"en":[]},{"tur":2,"tr":[],"en":[]})";
  struct Bad {
    const char* why;
    std::string body;
  };
  const Bad cases[] = {
      {"not JSON", "{"},
      {"no categories", R"({"lists":[]})"},
      {"a category missing", "{\"categories\":[" + full + "]}"},
      {"tur out of range", "{\"categories\":[" + full + R"(,{"tur":4,"tr":[],"en":[]}]})"},
      {"tur twice", "{\"categories\":[" + full + R"(,{"tur":2,"tr":[],"en":[]}]})"},
      {"a text that is not a string",
       "{\"categories\":[" + full + R"(,{"tur":3,"tr":[7],"en":[]}]})"},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.why);
    const auto file = dir / "messages.json";
    // The temporary stream is closed at the end of this statement, so the body is on disk before
    // the loader reads it; trunc drops the previous case's text.
    std::ofstream(file, std::ios::trunc) << b.body;
    // A new capture for each case, so that the single line expected below belongs to this load.
    LogCapture logs;
    EXPECT_FALSE(LoadDispatchMessages(file).has_value());  // an absolute path is used as is
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0].level, LogLevel::Error);
  }
  {
    LogCapture logs;
    EXPECT_FALSE(LoadDispatchMessages(dir / "absent.json").has_value());
    EXPECT_EQ(logs.lines().size(), 1u);
  }
  // The complete small catalogue loads.
  std::ofstream(dir / "messages.json", std::ios::trunc)
      << "{\"categories\":[" + full + R"(,{"tur":3,"tr":["c"],"en":[]}]})";
  // The counterpart to the refusals: the same three categories plus a valid tur 3 are accepted,
  // which also shows that empty lists are allowed.
  auto ok = LoadDispatchMessages(dir / "messages.json");
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(ok->List(3, Lang::Turkish)->front(), "c");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pc
