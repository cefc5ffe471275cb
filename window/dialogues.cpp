/*
 * Wraps the system file dialog in a component whose settings persist between picks. Execute hands
 * the component to its replaceable Executeur, dialogue_systeme unless replaced, and copies a
 * confirmed path into FileName.
 */
#include "dialogues.hpp"

#include <QFileDialog>

namespace fenetre {

TFileDialog::TFileDialog(genre g, QWidget* proprietaire)
    : QObject(proprietaire), Executeur(dialogue_systeme), genre_(g), proprietaire_(proprietaire) {}

bool TFileDialog::Execute() {
    const std::optional<QString> nom = Executeur(*this);
    if (!nom) {
        return false;
    }
    // On cancel FileName is left as it was, so the previous pick is offered again next time.
    FileName = *nom;
    return true;
}

std::optional<QString> dialogue_systeme(const TFileDialog& d) {
    QFileDialog dialogue(d.Proprietaire(), d.Title, d.InitialDir);
    const bool ouvrir = d.Genre() == TFileDialog::genre::ouvrir;
    dialogue.setAcceptMode(ouvrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    dialogue.setDefaultSuffix({});

    QStringList filtres;
    const QStringList morceaux = d.Filter.split(u'|');
    // Filter alternates display text and pattern. The i + 1 test drops an unpaired last piece:
    // "Routes|*.rdn|x" gives the single filter "Routes (*.rdn)".
    for (qsizetype i = 0; i + 1 < morceaux.size(); i += 2) {
        filtres << QStringLiteral("%1 (%2)").arg(morceaux[i], morceaux[i + 1]);
    }
    dialogue.setNameFilters(filtres);
    // FilterIndex counts from 1; a value out of range leaves Qt's own first choice.
    if (d.FilterIndex >= 1 && d.FilterIndex <= filtres.size()) {
        dialogue.selectNameFilter(filtres[d.FilterIndex - 1]);
    }
    if (!d.FileName.isEmpty()) {
        dialogue.selectFile(d.FileName);
    }
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialogue.selectedFiles().constFirst();
}

} // namespace fenetre
