// The shapes of the program's resources: menus, accelerators, strings, dialog templates, icons.
// The tables themselves live with the program; the framework only reads them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct TMenuItemResource {
    uint32_t Command;  // 0 stands for a separator
    const char* Text;  // UTF-8; "&" marks the mnemonic, "\t" starts the accelerator text
    // A check item: its mark shows what the window that handles the command says of it.
    bool Checkable = false;
};

struct TMenuPopupResource {
    const char* Title;
    std::span<const TMenuItemResource> Items;
    bool IsWindowMenu;  // the MDI window menu: the open child windows are listed at its end
};

struct TMenuResource {
    const char* Name;
    std::span<const TMenuPopupResource> Popups;
};

struct TAcceleratorResource {
    int Key;  // a Qt::Key value
    uint32_t Command;
};

struct TAcceleratorTableResource {
    const char* Name;
    std::span<const TAcceleratorResource> Entries;
};

struct TStringResource {
    uint32_t Id;
    const char* Text;  // UTF-8
};

enum class TControlClass {
    PushButton,
    RadioButton,
    CheckBox,
    GroupBox,
    Edit,
    Static,
    StaticIcon,
    ListBox,
    ComboBox
};

// Control and dialog style bits of the templates (our own values).
enum TControlStyle : uint32_t {
    CS_TabStop = 1u << 0,
    CS_Group = 1u << 1,
    CS_Border = 1u << 2,
    CS_VScroll = 1u << 3,
    CS_DefaultButton = 1u << 4,    // push button
    CS_AutoRadio = 1u << 5,        // radio button
    CS_AlignLeft = 1u << 6,        // static
    CS_AlignCenter = 1u << 7,      // static
    CS_Notify = 1u << 8,           // list box
    CS_DropDownList = 1u << 9,     // combo box
    CS_Sorted = 1u << 10,          // list and combo box
    CS_SingleSelection = 1u << 11  // list box
};

enum TDialogStyle : uint32_t {
    DS_Popup = 1u << 0,
    DS_Visible = 1u << 1,
    DS_Caption = 1u << 2,
    DS_SysMenu = 1u << 3,
    DS_ModalFrame = 1u << 4,
};

inline constexpr int NoControlId = -1;

struct TControlTemplate {
    int Id;  // NoControlId for controls without one
    TControlClass Class;
    const char* Text;  // UTF-8; for a StaticIcon, the icon resource's name
    int X, Y, Cx, Cy;  // dialog units
    uint32_t Style;
};

struct TDialogTemplate {
    const char* Name;  // looked up ignoring case
    const char* Caption;
    int X, Y, Cx, Cy;  // dialog units
    const char* FontName;
    int FontPoints;
    uint32_t Style;
    std::span<const TControlTemplate> Controls;
};

struct TIconResource {
    const char* Name;
    const char* Path;  // a Qt resource path, ":/..."
};

struct TBitmapResource {
    uint32_t Id;
    const char* Path;  // a Qt resource path
};

// Every resource of one module.
struct TResourceSet {
    std::span<const TMenuResource> Menus;
    std::span<const TAcceleratorTableResource> Accelerators;
    std::span<const TStringResource> Strings;
    std::span<const TDialogTemplate> Dialogs;
    std::span<const TIconResource> Icons;
    std::span<const TBitmapResource> Bitmaps;
};
