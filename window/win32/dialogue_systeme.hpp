#pragma once

#include "window/commun/dialogues.hpp"

#include <windows.h>

#include <commdlg.h>

namespace fenetre {

// The longest path Windows has: the name field never cuts a path short.
inline constexpr std::size_t longueur_nom_max = 32768;

// The system's open or save dialog, modal over `proprietaire`, with the
// component's settings. `montrer` is GetOpenFileNameW or GetSaveFileNameW.
std::optional<std::filesystem::path>
dialogue_systeme(const TFileDialog& d, HWND proprietaire,
                 const std::function<BOOL(OPENFILENAMEW&)>& montrer);

// The dialog that fits the component's kind.
std::optional<std::filesystem::path> dialogue_systeme(const TFileDialog& d, HWND proprietaire);

} // namespace fenetre
