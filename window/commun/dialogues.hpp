#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace fenetre {

// A file dialog component: its settings live between picks, and Execute shows the
// dialog with them. No existence check, no overwrite question, one file, no
// default extension.
class TFileDialog {
public:
    enum class genre { ouvrir, enregistrer };

    std::string Title;      // UTF-8
    std::string InitialDir; // as the settings give it
    std::string Filter;     // "display text|pattern"
    int FilterIndex = 1;
    std::filesystem::path FileName;

    // Shows the dialog; returns the confirmed full path, or nothing on cancel or
    // failure. Each toolkit puts its system dialog here; tests answer for the user.
    using executeur = std::function<std::optional<std::filesystem::path>(const TFileDialog&)>;
    executeur Executeur;

    // True when a name was confirmed; FileName is then that name.
    bool Execute();

    genre Genre() const { return genre_; }

protected:
    explicit TFileDialog(genre g) : genre_(g) {}

private:
    genre genre_;
};

class TOpenDialog final : public TFileDialog {
public:
    TOpenDialog() : TFileDialog(genre::ouvrir) {}
};

class TSaveDialog final : public TFileDialog {
public:
    TSaveDialog() : TFileDialog(genre::enregistrer) {}
};

} // namespace fenetre
