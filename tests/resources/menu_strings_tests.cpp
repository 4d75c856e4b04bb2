// The menu, the accelerator table and the hint strings, checked against each other and against
// the texts that are easy to mistype.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QStringDecoder>
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "resources/Resources.h"

namespace {

const TStringResource* FindString(uint32_t id) {
    for (const auto& s : ProgramResources().Strings) {
        if (s.Id == id) {
            return &s;
        }
    }
    return nullptr;
}

const TMenuResource& GraphMenu() {
    const auto menus = ProgramResources().Menus;
    const auto it = std::find_if(menus.begin(), menus.end(), [](const TMenuResource& m) {
        return std::string_view(m.Name) == "MENU_GRAPH";
    });
    if (it == menus.end()) {
        throw std::runtime_error("MENU_GRAPH missing");
    }
    return *it;
}

const TMenuItemResource* FindItem(uint32_t command) {
    for (const auto& popup : GraphMenu().Popups) {
        for (const auto& item : popup.Items) {
            if (item.Command == command) {
                return &item;
            }
        }
    }
    return nullptr;
}

uint32_t FirstCommand(const TMenuPopupResource& popup) {
    for (const auto& item : popup.Items) {
        if (item.Command != 0) {
            return item.Command;
        }
    }
    return 0;
}

bool IsValidUtf8(const char* text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder(QByteArrayView(text));
    return !decoder.hasError() && !decoded.contains(QChar::ReplacementCharacter);
}

TEST(resources, EveryMenuCommandHasItsHint) {
    for (const auto& popup : GraphMenu().Popups) {
        for (const auto& item : popup.Items) {
            if (item.Command == 0) {
                EXPECT_STREQ(item.Text, "") << "separator in " << popup.Title;
            } else {
                EXPECT_NE(FindString(item.Command), nullptr) << item.Command << " " << item.Text;
            }
        }
    }
}

TEST(resources, PopupTitleHintIsTheStringBeforeItsFirstCommand) {
    struct Case {
        const char* Title;
        const char* Hint;  // null: no hint
        bool IsWindowMenu;
    };
    const Case cases[] = {
        {"&Fichier", nullptr, false},
        {"&Edition", "Commande d'édition", false},
        {"&Graphes", "Sélectionne les nouvelles courbes à afficher", false},
        {"&Options", "Change les attributs de dessin des graphes de la fenêtre active", false},
        {"Fenê&tres", "Manipulation des fenêtres", true},
        {"&Aide", "Les différentes aides disponibles", false},
    };
    const auto popups = GraphMenu().Popups;
    ASSERT_EQ(popups.size(), std::size(cases));
    for (size_t i = 0; i < popups.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_STREQ(popups[i].Title, c.Title);
        EXPECT_EQ(popups[i].IsWindowMenu, c.IsWindowMenu) << c.Title;
        const uint32_t first = FirstCommand(popups[i]);
        ASSERT_NE(first, 0u) << c.Title;
        const TStringResource* hint = FindString(first - 1);
        if (c.Hint == nullptr) {
            EXPECT_EQ(hint, nullptr) << c.Title;
        } else {
            ASSERT_NE(hint, nullptr) << c.Title;
            EXPECT_STREQ(hint->Text, c.Hint) << c.Title;
        }
    }
}

// Every string is the hint of a menu command or of a popup title: an id typed wrong shows up as
// a string nothing uses.
TEST(resources, EveryStringBelongsToACommandOrAPopupTitle) {
    std::set<uint32_t> used;
    for (const auto& popup : GraphMenu().Popups) {
        used.insert(FirstCommand(popup) - 1);
        for (const auto& item : popup.Items) {
            used.insert(item.Command);
        }
    }
    std::set<uint32_t> seen;
    for (const auto& s : ProgramResources().Strings) {
        EXPECT_TRUE(used.contains(s.Id)) << s.Id << " " << s.Text;
        EXPECT_TRUE(seen.insert(s.Id).second) << "duplicate string " << s.Id;
    }
}

TEST(resources, TextsThatAreEasyToMistype) {
    struct Case {
        uint32_t Id;
        bool IsMenuItem;  // else a string
        const char* Text;
    };
    const Case cases[] = {
        {24341, true, "&Index\tF1"},
        {11842, true, "&Multi Graphes en fonction du temps avec &ascenseurs"},
        {106, true, "&Multi Graphes &Pas à pas"},
        {24362, true, "&Mosaïque"},
        {24364, true, "&Réorganisation des icônes"},
        {24346, true, "&A propos de ..."},
        {24338, true, "P&rinter setup..."},
        {11842, false,
         "Sélectionne et affiche plusieurs courbes en fonction du temps  avec possibilité de "
         "défilement"},
        {110, false,
         "Sélectionne et affiche une courbe en fonction du temps avec possibilité de défilement"},
        {108, false, "Change les echelles des graphes de la fenêtre active"},
        {24362, false, "Arrange les fenêtres ouvertes en mosaique"},
        {24364, false, "Réarrange les fenêtres reduites"},
        {24323, false, "Copie le contenu de la fenêtre actuelle dans le presse papier"},
        {24345, false, "Renseigne sur la manière d'utiliser l'aide"},
        {131, true, "Exporter les &données visibles..."},
        {133, true, "&Légende"},
        {131, false, "Enregistre les données visibles de la fenêtre actuelle dans un fichier CSV"},
        {133, false, "Affiche ou masque la légende des courbes de la fenêtre active"},
        {140, true, "&Lier les axes du temps"},
        {140, false, "Lie ou délie les axes du temps des graphes d'un même fichier"},
    };
    for (const Case& c : cases) {
        if (c.IsMenuItem) {
            const TMenuItemResource* item = FindItem(c.Id);
            ASSERT_NE(item, nullptr) << c.Id;
            EXPECT_STREQ(item->Text, c.Text) << c.Id;
        } else {
            const TStringResource* s = FindString(c.Id);
            ASSERT_NE(s, nullptr) << c.Id;
            EXPECT_STREQ(s->Text, c.Text) << c.Id;
        }
    }
}

// The key a menu item shows after its tab, or an empty text.
QString ShownKey(uint32_t command) {
    const TMenuItemResource* item = FindItem(command);
    if (!item) {
        return QString();
    }
    const std::string_view text(item->Text);
    const auto tab = text.find('\t');
    return tab == std::string_view::npos ? QString() : QString::fromUtf8(text.substr(tab + 1));
}

TEST(resources, HelpAcceleratorIsF1AsTheMenuShowsIt) {
    const auto tables = ProgramResources().Accelerators;
    const auto help = std::find_if(tables.begin(), tables.end(), [](const auto& t) {
        return std::string_view(t.Name) == "HELPACCEL";
    });
    ASSERT_NE(help, tables.end());
    ASSERT_EQ(help->Entries.size(), 1u);
    EXPECT_EQ(help->Entries[0].Key, int(Qt::Key_F1));
    EXPECT_EQ(help->Entries[0].Command, 24341u);
    EXPECT_EQ(ShownKey(24341),
              QKeySequence(help->Entries[0].Key).toString(QKeySequence::PortableText));
}

// Every shortcut is shown by its menu item, each key sends one command, and an item shows no
// key that nothing sends.
TEST(resources, EveryShortcutIsTheKeyItsMenuItemShows) {
    const std::pair<uint32_t, const char*> expected[] = {
        {24341, "F1"}, {24332, "Ctrl+O"}, {111, "Ctrl+E"}};
    std::set<int> keys;
    std::set<uint32_t> commands;
    for (const auto& table : ProgramResources().Accelerators) {
        for (const auto& entry : table.Entries) {
            EXPECT_TRUE(keys.insert(entry.Key).second) << table.Name << " " << entry.Command;
            commands.insert(entry.Command);
            EXPECT_EQ(ShownKey(entry.Command),
                      QKeySequence(entry.Key).toString(QKeySequence::PortableText))
                << entry.Command;
        }
    }
    for (const auto& [command, key] : expected) {
        EXPECT_EQ(ShownKey(command), QString::fromUtf8(key)) << command;
        EXPECT_TRUE(commands.count(command)) << command;
    }
    for (const auto& popup : GraphMenu().Popups) {
        for (const auto& item : popup.Items) {
            if (!ShownKey(item.Command).isEmpty()) {
                EXPECT_TRUE(commands.count(item.Command)) << item.Command;
            }
        }
    }
}

TEST(resources, ToolBarGlyphsAreTheNineGraphAndOptionCommands) {
    const std::set<uint32_t> expected = {102, 110, 104, 11842, 103, 105, 106, 108, 107};
    std::set<uint32_t> ids;
    for (const auto& b : ProgramResources().Bitmaps) {
        EXPECT_TRUE(ids.insert(b.Id).second) << "duplicate glyph " << b.Id;
        EXPECT_NE(FindItem(b.Id), nullptr) << b.Id;
    }
    EXPECT_EQ(ids, expected);
}

TEST(resources, EveryTextIsValidUtf8) {
    const TResourceSet& set = ProgramResources();
    for (const auto& popup : GraphMenu().Popups) {
        EXPECT_TRUE(IsValidUtf8(popup.Title)) << popup.Title;
        for (const auto& item : popup.Items) {
            EXPECT_TRUE(IsValidUtf8(item.Text)) << item.Command;
        }
    }
    for (const auto& s : set.Strings) {
        EXPECT_TRUE(IsValidUtf8(s.Text)) << s.Id;
    }
    for (const auto& d : set.Dialogs) {
        EXPECT_TRUE(IsValidUtf8(d.Caption)) << d.Name;
        for (const auto& c : d.Controls) {
            EXPECT_TRUE(IsValidUtf8(c.Text)) << d.Name << " " << c.Id;
        }
    }
}

}  // namespace
