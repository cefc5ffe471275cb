/*
 * Fills an OPENFILENAMEW from a TFileDialog's filter, title, folder, preset name and filter index,
 * then shows it through the function passed in. A cancel or failure gives no path. The second
 * overload picks the open or the save dialog from the component's kind.
 */
#include "dialogue_systeme.hpp"

#include "texte_large.hpp"

#include "window/commun/description.hpp"

#include <algorithm>
#include <vector>

namespace fenetre {

std::optional<std::filesystem::path>
dialogue_systeme(const TFileDialog& d, HWND proprietaire,
                 const std::function<BOOL(OPENFILENAMEW&)>& montrer) {
    // Each pair becomes "text\0pattern\0", and one more \0 ends the list. Example: ("Text",
    // "*.txt") gives "Text\0*.txt\0\0".
    std::wstring filtre;
    for (const auto& [texte, motif] : entrees_filtre(d.Filter)) {
        filtre += large(texte) + L'\0' + large(motif) + L'\0';
    }
    filtre += L'\0';
    const std::wstring titre = large(d.Title);
    const std::wstring dossier = large(d.InitialDir);
    std::vector<wchar_t> nom(longueur_nom_max, L'\0');
    const std::wstring prerempli = d.FileName.wstring();
    // Copies at most size-1 characters, so the last slot stays a terminating zero.
    std::copy_n(prerempli.begin(), std::min(prerempli.size(), nom.size() - 1), nom.begin());

    OPENFILENAMEW o{};
    o.lStructSize = sizeof o;
    o.hwndOwner = proprietaire;
    o.lpstrFilter = filtre.c_str();
    o.nFilterIndex = static_cast<DWORD>(d.FilterIndex);
    o.lpstrFile = nom.data();
    o.nMaxFile = static_cast<DWORD>(nom.size());
    o.lpstrInitialDir = dossier.c_str();
    o.lpstrTitle = titre.c_str();
    // No existence check, no overwrite question, one file, no default extension.
    o.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    // Cancel and error both return FALSE, and both give nullopt.
    if (!montrer(o)) {
        return std::nullopt;
    }
    // The path is read up to the first zero the dialog wrote.
    return std::filesystem::path(nom.data());
}

std::optional<std::filesystem::path> dialogue_systeme(const TFileDialog& d, HWND proprietaire) {
    const bool ouvrir = d.Genre() == TFileDialog::genre::ouvrir;
    return dialogue_systeme(d, proprietaire, [ouvrir](OPENFILENAMEW& o) {
        return ouvrir ? ::GetOpenFileNameW(&o) : ::GetSaveFileNameW(&o);
    });
}

} // namespace fenetre
