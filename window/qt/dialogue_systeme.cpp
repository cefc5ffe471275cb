/*
 * Shows the system file dialog for a TFileDialog's settings and returns the confirmed path, or
 * nothing on cancel. Its filters come from entrees_filtre, each pattern made case-insensitive by
 * filtre_qt. The starting folder falls back to the home folder.
 */
#include "dialogue_systeme.hpp"

#include "window/commun/description.hpp"

#include <QDir>
#include <QFileDialog>

#include <system_error>

namespace fenetre {

QString filtre_qt(const std::string& texte, const std::string& motif) {
    QString sans_casse;
    for (const QChar c : QString::fromStdString(motif)) {
        // Each letter that has two cases becomes a bracket class, so "*.rdn" gives
        // "*.[rR][dD][nN]" and matches names in either case; digits and symbols are copied as they
        // are.
        if (c.isLetter() && c.toLower() != c.toUpper()) {
            sans_casse += QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper());
        } else {
            sans_casse += c;
        }
    }
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(texte), sans_casse);
}

QString dossier_de_depart(const std::string& dossier_initial) {
    // The designed folders are Windows paths; Qt would take a missing one as a name.
    std::error_code ignore;
    // The error_code overload keeps a permission or path error from throwing; such an error, like
    // an empty path, gives the home folder.
    if (!dossier_initial.empty() && std::filesystem::is_directory(dossier_initial, ignore)) {
        return QString::fromStdString(dossier_initial);
    }
    return QDir::homePath();
}

std::optional<std::filesystem::path> dialogue_systeme(const TFileDialog& d, QWidget* proprietaire) {
    QFileDialog dialogue(proprietaire, QString::fromStdString(d.Title),
                         dossier_de_depart(d.InitialDir));
    const bool ouvrir = d.Genre() == TFileDialog::genre::ouvrir;
    dialogue.setAcceptMode(ouvrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    // Hiding the patterns keeps the bracket classes out of the filter list the user sees.
    dialogue.setOption(QFileDialog::HideNameFilterDetails);
    dialogue.setDefaultSuffix({});

    QStringList filtres;
    for (const auto& [texte, motif] : entrees_filtre(d.Filter)) {
        filtres << filtre_qt(texte, motif);
    }
    dialogue.setNameFilters(filtres);
    if (d.FilterIndex >= 1 && d.FilterIndex <= filtres.size()) {
        dialogue.selectNameFilter(filtres[d.FilterIndex - 1]);
    }
    // Only the last confirmed name goes into the name field.
    if (!d.FileName.empty()) {
        dialogue.selectFile(QString::fromStdU16String(d.FileName.u16string()));
    }
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // Only the first selected file is returned, and building the path from UTF-16 keeps non-ASCII
    // names intact.
    return std::filesystem::path(dialogue.selectedFiles().constFirst().toStdU16String());
}

} // namespace fenetre
