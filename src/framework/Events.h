// Response tables: messages, commands and child-control notifications mapped to member
// functions. Each window class has one table; what it lacks is looked up in its base class.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "framework/WinTypes.h"

class TWindow;

struct TEventKey {
    // CommandEnable: the state a command's menu item shows, asked of the window that would
    // handle the command.
    enum class TKind { Message, Command, Notify, CommandEnable };
    TKind Kind;
    uint Id;    // message number, command id or control id
    uint Code;  // notification code (Notify only)

    static TEventKey Message(uint msg) { return {TKind::Message, msg, 0}; }
    static TEventKey Command(uint id) { return {TKind::Command, id, 0}; }
    static TEventKey Notify(uint controlId, uint code) { return {TKind::Notify, controlId, code}; }
    static TEventKey CommandEnable(uint id) { return {TKind::CommandEnable, id, 0}; }
};

// What a window says of a command's menu item: whether it shows a check mark.
class TCommandEnabler {
  public:
    void SetCheck(bool checked) { Checked = checked; }
    bool GetCheck() const { return Checked; }

  private:
    bool Checked = false;
};

// What a message carries; each handler reads the fields of its kind.
struct TMessage {
    uint ModKeys = 0;
    TPoint Point;
    uint SizeType = 0;
    TSize Size;
    uint TimerId = 0;
    uint Code = 0;
    // WM_KEYDOWN: the virtual key, how many presses the message stands for, and the key's flags
    // (KF_REPEAT when the key was already down).
    uint Key = 0;
    uint RepeatCount = 0;
    uint KeyFlags = 0;
    TCommandEnabler* Enabler = nullptr;  // CommandEnable
};

class TResponseEntry {
  public:
    using TCall = std::function<void(TWindow&, const TMessage&)>;

    TResponseEntry(TEventKey key, bool anyCode, TCall call)
        : Key(key), AnyCode(anyCode), Call(std::move(call)) {}

    bool Matches(const TEventKey& key) const {
        return key.Kind == Key.Kind && key.Id == Key.Id && (AnyCode || key.Code == Key.Code);
    }
    void operator()(TWindow& window, const TMessage& message) const { Call(window, message); }

  private:
    TEventKey Key;
    bool AnyCode;
    TCall Call;
};

class TResponseTable {
  public:
    TResponseTable(std::initializer_list<TResponseEntry> entries) : Entries(entries) {}

    const TResponseEntry* Find(const TEventKey& key) const {
        for (const auto& e : Entries) {
            if (e.Matches(key)) {
                return &e;
            }
        }
        return nullptr;
    }

  private:
    std::vector<TResponseEntry> Entries;
};

// Entry makers, one per handler shape.
template <class T>
TResponseEntry EvCommand(uint id, void (T::*f)()) {
    return {TEventKey::Command(id), false,
            [f](TWindow& w, const TMessage&) { (static_cast<T&>(w).*f)(); }};
}

template <class T>
TResponseEntry EvNotify(uint controlId, uint code, void (T::*f)()) {
    return {TEventKey::Notify(controlId, code), false,
            [f](TWindow& w, const TMessage&) { (static_cast<T&>(w).*f)(); }};
}

// Every notification code of one control.
template <class T>
TResponseEntry EvChildNotifyAll(uint controlId, void (T::*f)(uint code)) {
    return {TEventKey::Notify(controlId, 0), true,
            [f](TWindow& w, const TMessage& m) { (static_cast<T&>(w).*f)(m.Code); }};
}

// The state of command `id`'s menu item.
template <class T>
TResponseEntry EvCommandEnable(uint id, void (T::*f)(TCommandEnabler&)) {
    return {TEventKey::CommandEnable(id), false,
            [f](TWindow& w, const TMessage& m) { (static_cast<T&>(w).*f)(*m.Enabler); }};
}

// Mouse messages: modifier keys and the position in client pixels.
template <class T>
TResponseEntry EvMessage(uint msg, void (T::*f)(uint modKeys, const TPoint&)) {
    return {TEventKey::Message(msg), false,
            [f](TWindow& w, const TMessage& m) { (static_cast<T&>(w).*f)(m.ModKeys, m.Point); }};
}

// WM_SIZE: size type and the new client size.
template <class T>
TResponseEntry EvMessage(uint msg, void (T::*f)(uint sizeType, const TSize&)) {
    return {TEventKey::Message(msg), false,
            [f](TWindow& w, const TMessage& m) { (static_cast<T&>(w).*f)(m.SizeType, m.Size); }};
}

// WM_KEYDOWN: the virtual key, the repeat count and the key's flags.
template <class T>
TResponseEntry EvMessage(uint msg, void (T::*f)(uint key, uint repeatCount, uint flags)) {
    return {TEventKey::Message(msg), false, [f](TWindow& w, const TMessage& m) {
                (static_cast<T&>(w).*f)(m.Key, m.RepeatCount, m.KeyFlags);
            }};
}

// WM_TIMER: the timer id.
template <class T>
TResponseEntry EvMessage(uint msg, void (T::*f)(uint timerId)) {
    return {TEventKey::Message(msg), false,
            [f](TWindow& w, const TMessage& m) { (static_cast<T&>(w).*f)(m.TimerId); }};
}
