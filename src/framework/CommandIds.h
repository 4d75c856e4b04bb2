// The framework's standard command ids, and the hint ids of the popups that hold them: a popup
// title's hint has the id just before the popup's first command.
#pragma once

// "&Fichier" and "&Edition"
inline constexpr unsigned int CM_EXIT = 24310;
inline constexpr unsigned int CM_EDITCOPY = 24323;
inline constexpr unsigned int CM_FILEOPEN = 24332;
inline constexpr unsigned int CM_FILEPRINT = 24337;
inline constexpr unsigned int CM_FILEPRINTERSETUP = 24338;

// The MDI window commands.
inline constexpr unsigned int CM_CASCADECHILDREN = 24361;
inline constexpr unsigned int CM_TILECHILDREN = 24362;
inline constexpr unsigned int CM_ARRANGEICONS = 24364;
inline constexpr unsigned int CM_CLOSECHILDREN = 24365;

// The help commands.
inline constexpr unsigned int CM_HELPINDEX = 24341;
inline constexpr unsigned int CM_HELPKEYBOARD = 24342;
inline constexpr unsigned int CM_HELPCOMMANDS = 24343;
inline constexpr unsigned int CM_HELPPROCEDURES = 24344;
inline constexpr unsigned int CM_HELPUSING = 24345;
inline constexpr unsigned int CM_HELPABOUT = 24346;

// Popup-title hints.
inline constexpr unsigned int HINT_EDITPOPUP = CM_EDITCOPY - 1;
inline constexpr unsigned int HINT_HELPPOPUP = CM_HELPINDEX - 1;
inline constexpr unsigned int HINT_WINDOWPOPUP = CM_CASCADECHILDREN - 1;
