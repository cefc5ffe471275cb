#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace fenetre {

// A file dialog component: its settings live between picks, and Execute shows the
// dialog with them. No existence check, no overwrite question, one file, no
// default extension.
class TFileDialog : public QObject {
public:
    enum class genre { ouvrir, enregistrer };

    QString Title;
    QString InitialDir;
    QString Filter; // "display text|pattern"
    int FilterIndex = 1;
    QString FileName;

    // Shows the dialog; returns the confirmed full path, or nothing on cancel.
    // Replaceable, so that tests can answer for the user.
    using executeur = std::function<std::optional<QString>(const TFileDialog&)>;
    executeur Executeur;

    // True when a name was confirmed; FileName is then that name.
    bool Execute();

    genre Genre() const { return genre_; }
    QWidget* Proprietaire() const { return proprietaire_; }

protected:
    TFileDialog(genre g, QWidget* proprietaire);

private:
    genre genre_;
    QWidget* proprietaire_;
};

class TOpenDialog final : public TFileDialog {
public:
    explicit TOpenDialog(QWidget* proprietaire) : TFileDialog(genre::ouvrir, proprietaire) {}
};

class TSaveDialog final : public TFileDialog {
public:
    explicit TSaveDialog(QWidget* proprietaire) : TFileDialog(genre::enregistrer, proprietaire) {}
};

// The system's file dialog, modal.
std::optional<QString> dialogue_systeme(const TFileDialog& d);

} // namespace fenetre
