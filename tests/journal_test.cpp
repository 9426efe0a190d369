// Reading journal entries by name: what the other tests' journal checks
// rest on.
#include <gtest/gtest.h>

#include "journal.h"

TEST(JournalFields, ReadByNameWhateverTheOrderAndOnlyAsTheirType) {
    for (const char* json : {R"({"call":"lineOpen","device":2,"owned":true,"state":null,"text":"a\"b\\c\nd\u00e4"})",
                             R"({"text":"a\"b\\c\nd\u00e4","state":null,"owned":true,"device":2,"call":"lineOpen"})"}) {
        SCOPED_TRACE(json);
        auto fields = JsonFields::Parse(json);
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->Text("call"), "lineOpen");
        EXPECT_EQ(fields->Number("device"), 2);
        EXPECT_EQ(fields->Flag("owned"), true);
        EXPECT_EQ(fields->Text("text"), "a\"b\\c\nd\xC3\xA4");
        EXPECT_EQ(fields->Names(), (std::vector<std::string>{"call", "device", "owned", "state", "text"}));
        // A field of another type, or none, reads as absent.
        EXPECT_EQ(fields->Number("call"), std::nullopt);
        EXPECT_EQ(fields->Text("device"), std::nullopt);
        EXPECT_EQ(fields->Text("owned"), std::nullopt);
        EXPECT_EQ(fields->Number("state"), std::nullopt);
        EXPECT_TRUE(fields->HasField("state"));
        EXPECT_EQ(fields->Text("missing"), std::nullopt);
        EXPECT_FALSE(fields->HasField("missing"));
    }
    EXPECT_EQ(JsonFields::Parse("{}")->Names(), std::vector<std::string>{});
    EXPECT_EQ(JsonFields::Parse(R"({"result":-2147467259})")->Number("result"), -2147467259LL);
}

TEST(JournalFields, AnythingButAFlatObjectIsRefused) {
    for (const char* json : {"", "{", "[]", R"({"a":1,})", R"({"a":1}x)", R"({"a":[1]})", R"({"a":{"b":1}})",
                             R"({"a":nul})", R"({"a":1.5})", R"({"a":"b)", R"({"a":1,"a":2})", R"({a:1})",
                             R"({"a":"\q"})", R"({"a":"\u12"})"}) {
        EXPECT_FALSE(JsonFields::Parse(json)) << json;
    }
}
