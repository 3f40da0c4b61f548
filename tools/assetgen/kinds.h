/*
 * Maps kind names to drawing functions. allKinds runs the registrars one after another on a single
 * registry and returns it, ready for lookups by name.
 */
#pragma once
// Picture kinds: each kind is one drawing function, driven by an entry's parameters.
#include <functional>
#include <map>
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/manifest.h"

namespace assetgen {

using DrawFunction = std::function<void(Canvas&, const Entry&)>;

class Kinds {
public:
    // Adding a name twice replaces the earlier function, so the registrar called later in allKinds
    // wins.
    void add(const std::string& kind, DrawFunction fn) { m_functions[kind] = std::move(fn); }
    // Returns null for an unknown kind. The pointer leads into this registry and must not outlive
    // it.
    const DrawFunction* find(const std::string& kind) const {
        auto it = m_functions.find(kind);
        return it == m_functions.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, DrawFunction> m_functions;
};

void addUiKinds(Kinds& kinds);
void addRoomKinds(Kinds& kinds);
void addFigureKinds(Kinds& kinds);
void addFaceKinds(Kinds& kinds);
void addMouthKinds(Kinds& kinds);
void addTargetKinds(Kinds& kinds);
void addToolKinds(Kinds& kinds);
void addPopupKinds(Kinds& kinds);

inline Kinds allKinds() {
    Kinds k;
    addUiKinds(k);
    addRoomKinds(k);
    addFigureKinds(k);
    addFaceKinds(k);
    addMouthKinds(k);
    addTargetKinds(k);
    addToolKinds(k);
    addPopupKinds(k);
    return k;
}

}  // namespace assetgen
