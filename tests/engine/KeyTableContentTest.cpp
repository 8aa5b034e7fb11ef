// Content tables keyed by keyboard keys: key names, authored order, refusals naming the field.

#include "ContentFixture.h"

#include "engine/content/SerializableDictionary.h"
#include "engine/input/Key.h"

namespace {

// Loads scenes whose component holds a dictionary from keyboard keys to object references, and
// checks order, lookups and error text. The fixture registers the component type first, then a
// test supplies the entries as JSON, which are written into a scene file and loaded. The last test
// compares the enum names used by content with the names used by input scripts.
class KeyTable : public engine::Component {
public:
    engine::SerializableDictionary<engine::Key, engine::Ref<engine::GameObject>> table;
    // The table is built on the first call and shared afterwards. The string "table" is the JSON
    // member that fills the field.
    static const engine::FieldTable& Fields() {
        using F = engine::FieldsOf<KeyTable>;
        static const engine::FieldTable t = F::Table({F::Member<&KeyTable::table>("table")});
        return t;
    }
};

struct KeyTableContent : contenttest::ContentFixture {
    // Registration has to precede loading, since the scene text names the component by its type.
    KeyTableContent() { e.Module<engine::ContentRegistry>().AddComponent<KeyTable>(); }
    // The entries go in unescaped, brackets included, on the file's second line. The values 2 and
    // 3 refer to the ids of First and Second. Changing the text before the entries shifts the
    // column expected in the error test.
    void WriteTable(const std::string& entries) {
        Write("scenes/Keys.json", R"({"objects": [
  {"id": 1, "name": "Table", "components": [{"type": "KeyTable", "table": {"entries": )" + entries + R"(}}]},
  {"id": 2, "name": "First"}, {"id": 3, "name": "Second"}
]})");
    }
    bool LoadTable(const std::string& entries) {
        WriteTable(entries);
        return Load("Keys");
    }
};

}  // namespace

TEST_F(KeyTableContent, KeysLoadByNameInAuthoredOrder) {
    ASSERT_TRUE(LoadTable(R"([{"key": "F2", "value": 3}, {"key": "1", "value": 2}, {"key": "Space", "value": 3}])"))
        << errors.Text();
    auto* t = On<KeyTable>("Table");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->table.size(), 3u);
    // Entries keep the order of the file, not of the enum. The name "1" stands for Digit1.
    EXPECT_EQ(t->table.entries()[0].key, engine::Key::F2);
    EXPECT_EQ(t->table.entries()[1].key, engine::Key::Digit1);
    EXPECT_EQ(t->table.entries()[2].key, engine::Key::Space);
    ASSERT_TRUE(t->table.TryGetValue(engine::Key::Digit1));
    // The lookup gives access to the stored reference, hence one dereference to reach it and an
    // arrow to reach the object.
    EXPECT_EQ((*t->table.TryGetValue(engine::Key::Digit1))->name, "First");
    EXPECT_FALSE(t->table.TryGetValue(engine::Key::Escape));
    // -1 means no key repeats. F2 and Space share the value 3, which is allowed.
    EXPECT_EQ(t->table.FirstRepeatedKey(), -1);
}

TEST_F(KeyTableContent, AnUnknownKeyNameIsALoadErrorNamingTheField) {
    WriteTable(R"([{"key": "Numpad7", "value": 2}])");
    std::vector<engine::TemplateObject> roots;
    EXPECT_FALSE(BuildScene("Keys", roots));
    const std::string text = errors.Text();
    // Searching backwards from position 0 makes this a starts-with test, so the long list of key
    // names that follows is left open. Column 96 is the opening quote of "Numpad7".
    EXPECT_EQ(text.rfind("content/scenes/Keys.json:2:96: object \"Table\" (id 1) component \"KeyTable\" field "
                         "\"table.entries[0].key\": \"Numpad7\" is not a Key (A, B, ", 0), 0u) << text;
}

TEST_F(KeyTableContent, ARepeatedKeyLoadsAsWrittenAndIsFoundForItsOwner) {
    ASSERT_TRUE(LoadTable(R"([{"key": "A", "value": 2}, {"key": "B", "value": 3}, {"key": "A", "value": 3}])"))
        << errors.Text();
    auto* t = On<KeyTable>("Table");
    // The index is that of the later entry: in A, B, A the repeat is found at 2.
    EXPECT_EQ(t->table.FirstRepeatedKey(), 2);
    EXPECT_EQ((*t->table.TryGetValue(engine::Key::A))->name, "First") << "lookups take the first entry";
}

TEST(KeyNames, TheEnumTableNamesEveryKeyAsInputScriptsDo) {
    const engine::EnumTable& t = engine::EnumNames(engine::Key{});
    // The same number of entries as keys, plus a hit for each value below, leaves no room for
    // extra or doubled entries.
    ASSERT_EQ(t.entries.size(), size_t(engine::Key::Count));
    for (int k = 0; k < int(engine::Key::Count); ++k) {
        const engine::EnumEntry* e = t.FindValue(k);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->name, engine::KeyName(engine::Key(k)));
    }
}
