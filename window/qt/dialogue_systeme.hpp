#pragma once

#include "window/commun/dialogues.hpp"

#include <QString>
#include <QWidget>

namespace fenetre {

// Qt's file dialog, modal over `proprietaire`, with the component's settings.
std::optional<std::filesystem::path> dialogue_systeme(const TFileDialog& d, QWidget* proprietaire);

// A filter entry as Qt's dialogs take it: "IGN Rando (*.[rR][dD][nN])". The pattern
// matches without case, as the system's dialog does on Windows; the dialogs show
// only the display text, as there.
QString filtre_qt(const std::string& texte, const std::string& motif);

// Where a dialog starts: the folder asked for where it exists, else the user's home.
QString dossier_de_depart(const std::string& dossier_initial);

} // namespace fenetre
