#include "dialogue_systeme.hpp"

#include "window/commun/description.hpp"

#include <QFileDialog>

namespace fenetre {

std::optional<std::filesystem::path> dialogue_systeme(const TFileDialog& d, QWidget* proprietaire) {
    QFileDialog dialogue(proprietaire, QString::fromStdString(d.Title),
                         QString::fromStdString(d.InitialDir));
    const bool ouvrir = d.Genre() == TFileDialog::genre::ouvrir;
    dialogue.setAcceptMode(ouvrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    dialogue.setDefaultSuffix({});

    QStringList filtres;
    for (const auto& [texte, motif] : entrees_filtre(d.Filter)) {
        filtres << QStringLiteral("%1 (%2)").arg(QString::fromStdString(texte),
                                                 QString::fromStdString(motif));
    }
    dialogue.setNameFilters(filtres);
    if (d.FilterIndex >= 1 && d.FilterIndex <= filtres.size()) {
        dialogue.selectNameFilter(filtres[d.FilterIndex - 1]);
    }
    if (!d.FileName.empty()) {
        dialogue.selectFile(QString::fromStdU16String(d.FileName.u16string()));
    }
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(dialogue.selectedFiles().constFirst().toStdU16String());
}

} // namespace fenetre
