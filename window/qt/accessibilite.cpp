/*
 * Gives Qt's accessibility custom interfaces for two labels of the window. A factory registered
 * with Qt looks up a QLabel's object name in the control table. Depending on that control's
 * accessible role, it wraps the label as a status bar or as a link. Every other object gets
 * nullptr and so keeps Qt's default interface.
 */
#include "accessibilite.hpp"

#include "lien.hpp"
#include "texte_qt.hpp"

#include "window/commun/description.hpp"

#include <QAccessibleWidget>
#include <QLabel>

#include <optional>

namespace fenetre {

namespace {

// A label presented in another role, named by its text.
class acces_etiquette : public QAccessibleWidget {
public:
    acces_etiquette(QLabel* etiquette, QAccessible::Role role)
        : QAccessibleWidget(etiquette, role) {}

    QString text(QAccessible::Text quoi) const override {
        // The name is the label's current text, so each new status text is announced as a new
        // name.
        return quoi == QAccessible::Name ? static_cast<QLabel*>(widget())->text()
                                         : QAccessibleWidget::text(quoi);
    }
};

// The link: one action, which does what a click does; it still takes no focus.
class acces_lien final : public acces_etiquette {
public:
    explicit acces_lien(TLabelLien* lien) : acces_etiquette(lien, QAccessible::Link) {}

    QAccessible::State state() const override {
        QAccessible::State etat = acces_etiquette::state();
        // The link is reported as unfocusable, matching a label that never takes keyboard focus.
        etat.focusable = false;
        return etat;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QString localizedActionName(const QString& action) const override {
        return action == pressAction() ? texte(action_lien) : QString();
    }
    // No key binding is advertised for the press action.
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // Emitting OnClick reaches the same slot as a mouse click, so regles receives a clic
            // on Ostrelle.
            emit static_cast<TLabelLien*>(widget())->OnClick();
        }
    }
};

std::optional<id_controle> controle_nomme(const QString& nom) {
    for (const controle& c : controles) {
        if (nom == texte(c.nom)) {
            return c.id;
        }
    }
    return std::nullopt;
}

// Found by object name, which every control has before Qt first asks for it.
QAccessibleInterface* fabrique(const QString&, QObject* objet) {
    auto* etiquette = qobject_cast<QLabel*>(objet);
    const std::optional<id_controle> id =
        etiquette != nullptr ? controle_nomme(objet->objectName()) : std::nullopt;
    if (!id) {
        return nullptr;
    }
    switch (accessibilite_de(*id).role) {
    case role_accessible::barre_etat:
        return new acces_etiquette(etiquette, QAccessible::StatusBar);
    case role_accessible::lien:
        // A control with the link role that is only a plain QLabel keeps Qt's default interface.
        if (auto* lien = qobject_cast<TLabelLien*>(objet)) {
            return new acces_lien(lien);
        }
        break;
    case role_accessible::ordinaire:
        break;
    }
    return nullptr;
}

} // namespace

void installer_accessibilite() {
    // The static initialiser registers the factory on the first call only, so repeated calls do
    // not register it twice.
    static const bool installee = (QAccessible::installFactory(fabrique), true);
    (void)installee;
}

} // namespace fenetre
