/*
 * Drives the Qt window through QtTest with real input events. Before each test slot runs, a fresh
 * TForm1 is built on a cleared selection, its open and save dialogs are routed to a scripted queue
 * of answers, and the window must become active. The slots check layout and texts, scrolling, tab
 * order and keys, the link's hover and click, and accessibility. They also replay the toolkit-free
 * file-choice and conversion scenarios and end with the error box. Modal dialogs are inspected
 * from single-shot timers that fire inside their event loops, and waits poll the event loop up to
 * a long limit.
 */
#include "window/qt/TForm1.hpp"
#include "window/qt/dialogue_systeme.hpp"
#include "window/qt/programme.hpp"

#include <QAccessible>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QtTest>

#include <deque>
#include <fstream>
#include <iterator>

// Until the effect comes, however busy the machine: the test's own limit ends a
// wait that never does, not Qt's default of 5 s.
#define ATTENDRE_VRAI(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 600000)
// Like ATTENDRE_VRAI but comparing: QTRY_COMPARE_WITH_TIMEOUT processes events between checks
// until the values match or 600000 ms pass.
#define ATTENDRE_EGAL(effectif, attendu) QTRY_COMPARE_WITH_TIMEOUT(effectif, attendu, 600000)

using fenetre::TForm1;

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened reads as an empty string.
std::string lire(const std::filesystem::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Answers the file dialogs in the user's place and notes what they were shown.
struct dialogues_scriptes {
    // Dialog settings as they were shown, converted to QString so QCOMPARE can use them.
    struct vu {
        QString titre, dossier, prerempli, filtre;
    };
    std::deque<std::optional<QString>> reponses;
    std::vector<vu> vus;

    // Both dialogs share one executor, so answers are used up in click order across opening and
    // saving. It must be called on each new form, as init does.
    void brancher(TForm1& form) {
        auto executeur = [this](const fenetre::TFileDialog& d) {
            // The prefilled path passes through UTF-16, so non-ASCII names compare intact.
            vus.push_back({QString::fromStdString(d.Title), QString::fromStdString(d.InitialDir),
                           QString::fromStdU16String(d.FileName.u16string()),
                           QString::fromStdString(d.Filter)});
            auto r = reponses.front();
            reponses.pop_front();
            // A queued QString becomes a path through UTF-16, which keeps non-ASCII characters;
            // nullopt means a cancelled dialog.
            return r ? std::optional(std::filesystem::path(r->toStdU16String())) : std::nullopt;
        };
        form.regles.OpenDialog1.Executeur = executeur;
        form.regles.SaveDialog1.Executeur = executeur;
    }
};

} // namespace

// QDesktopServices routes URLs to this object by slot name, so ouvrir must be a slot of a Q_OBJECT
// class, compiled through the moc include at the end.
class CaptureUrl : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void ouvrir(const QUrl& url) { urls << url; }
};

// QtTest runs each private slot as a test in declaration order, calling init before each one and
// cleanup after it. A slot named with _data feeds rows to the slot of the same name.
class TestFenetre : public QObject {
    Q_OBJECT

private:
    fenetre::selection choix;
    std::unique_ptr<TForm1> form;
    dialogues_scriptes dialogues;

    // Finds a button by its object name; the result is null if no child has that name.
    QPushButton* bouton(const char* nom) { return form->findChild<QPushButton*>(nom); }

    // Mnemonic clicks come about 100 ms after the key; a click that should not come
    // is given that long and more.
    static void laisser_passer_un_clic() { QTest::qWait(250); }

private slots:
    // The selection and the dialog script are reset before the form is built on choix, so no state
    // passes from one slot to the next. The slot does not start until the window is active, with a
    // wait of up to 600 s.
    void init() {
        choix = {};
        dialogues = {};
        form = std::make_unique<TForm1>(choix);
        dialogues.brancher(*form);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get(), 600000));
    }
    // Destroys the window after each slot, so the next init builds a new one.
    void cleanup() { form.reset(); }
    // Runs once before all slots. QTEST_MAIN with widgets makes qApp a QApplication, which the
    // cast relies on.
    void initTestCase() { fenetre::traduire_qt(*static_cast<QApplication*>(qApp)); }

    // Both status texts end before Quitter, as they do on Windows.
    void textesDEtatEntiers() {
        // The width checks below assume this font family, so it is checked first.
        QCOMPARE(QFontInfo(form->font()).family(), QString("MS Sans Serif"));
        // With nothing chosen, Exporter writes the problem text, the longer of the two status
        // texts.
        QTest::mouseClick(form->Exporter, Qt::LeftButton); // nothing chosen: the problem
        for (int fois = 0; fois < 2; ++fois) {
            if (fois == 1) { // as the status line shows a run's end
                form->termine->setText(QString("Conversion terminée"));
                form->termine->adjustSize();
            }
            // The drawn text ends at the label's x plus the text's advance in the label's font.
            const int fin =
                form->termine->x() +
                QFontMetrics(form->termine->font()).horizontalAdvance(form->termine->text());
            QVERIFY2(fin < form->Quitter->x(), qPrintable(form->termine->text()));
            // The label's own box must also stop short of Quitter, not only its text.
            QVERIFY(form->termine->geometry().right() < form->Quitter->x());
        }
    }

    // Qt's own dialog, as the pickers show it: at home when the designed (Windows)
    // folder is missing, nothing in the name field but the last confirmed name, in
    // French, and the routes listed whatever the case of their extension.
    void dialogueDuSysteme() {
        // A temporary HOME holding two routes whose extensions differ in case, plus one other
        // file.
        QTemporaryDir maison;
        QVERIFY(QFile(maison.filePath("TOUR DU LAC.RDN")).open(QIODevice::WriteOnly));
        QVERIFY(QFile(maison.filePath("boucle.rdn")).open(QIODevice::WriteOnly));
        QVERIFY(QFile(maison.filePath("notes.txt")).open(QIODevice::WriteOnly));
        const QByteArray ancienne_maison = qgetenv("HOME");
        // HOME is swapped so that the missing designed folder falls back to it; the old value is
        // restored once the dialog has closed.
        qputenv("HOME", maison.path().toUtf8());
        // A folder that does not exist gives HOME, while an existing folder, the test data, is
        // kept.
        QCOMPARE(fenetre::dossier_de_depart("C:\\Program Files\\IGN Rando"), maison.path());
        QCOMPARE(fenetre::dossier_de_depart(RDN2PCX5_DONNEES), QString(RDN2PCX5_DONNEES));
        // Each letter of the pattern becomes a class of both cases, so both .RDN and .rdn match.
        QCOMPARE(fenetre::filtre_qt("IGN Rando", "*.rdn"), QString("IGN Rando (*.[rR][dD][nN])"));

        fenetre::TOpenDialog ouverture;
        ouverture.Filter = "IGN Rando|*.rdn";
        ouverture.InitialDir = "C:\\Program Files\\IGN Rando";
        ouverture.Title = "Choix IGN Rando";
        QString dossier, nom, filtre, bouton;
        QStringList listes;
        // Fires 200 ms in, while dialogue_systeme is blocked in the dialog's modal loop. It reads
        // Qt's own widgets by object name, then rejects the dialog.
        QTimer::singleShot(200, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            dossier = d->directory().absolutePath();
            nom = d->findChild<QLineEdit*>("fileNameEdit")->text();
            filtre = d->findChild<QComboBox*>("fileTypeCombo")->currentText();
            bouton = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
            auto* vue = d->findChild<QListView*>("listView");
            // The file list fills asynchronously, so the test waits for the rows before reading
            // them.
            ATTENDRE_VRAI(vue->model()->rowCount(vue->rootIndex()) >= 2);
            for (int i = 0; i < vue->model()->rowCount(vue->rootIndex()); ++i) {
                listes << vue->model()->index(i, 0, vue->rootIndex()).data().toString();
            }
            d->reject();
        });
        // A rejected dialog gives no path.
        QVERIFY(!fenetre::dialogue_systeme(ouverture, form.get()));
        qputenv("HOME", ancienne_maison);
        QCOMPARE(dossier, maison.path());
        QCOMPARE(nom, QString());
        QCOMPARE(filtre, QString("IGN Rando"));
        QCOMPARE(bouton, QString("Annuler"));
        listes.sort();
        // notes.txt is filtered out, and both routes are listed whatever the case of their
        // extension.
        QCOMPARE(listes, QStringList({"TOUR DU LAC.RDN", "boucle.rdn"}));
    }

    void geometrieEtTextes() {
        // Constructing TForm1 sets the global Form1 to it.
        QCOMPARE(fenetre::Form1, form.get());
        QCOMPARE(form->windowTitle(), QString(" IGN Rando -> PCX5"));
        QCOMPARE(form->windowHandle()->title(), QString(" IGN Rando -> PCX5"));
        // Frame position and size are awaited, since the window system applies them after show.
        ATTENDRE_EGAL(form->frameGeometry().topLeft(), QPoint(280, 119));
        ATTENDRE_EGAL(form->frameGeometry().size(), QSize(785, 165));
        QCOMPARE(QFontMetrics(form->font()).height(), 13);
        // The window background uses the button colour.
        QCOMPARE(form->palette().color(QPalette::Window), form->palette().color(QPalette::Button));

        struct attendu {
            const char* nom;
            QRect place;
            QString texte;
        };
        for (const attendu& a : {
                 // Button rectangles at the designed font height checked above, with & marking
                 // each mnemonic letter.
                 attendu{"IGN_Rando", {8, 8, 161, 33}, "&Choisir le fichier IGN Rando"},
                 attendu{"PCX5", {8, 48, 161, 33}, "&Déterminer le fichier PCX5"},
                 attendu{"Exporter", {8, 88, 161, 33}, "&Exporter le fichier PCX5"},
                 attendu{"Quitter", {504, 88, 57, 33}, "&Quitter"},
             }) {
            QPushButton* b = bouton(a.nom);
            QVERIFY2(b, a.nom);
            QCOMPARE(b->geometry(), a.place);
            QCOMPARE(b->text(), a.texte);
            // No button is default, so Enter in an edit box presses nothing, as the key table
            // below expects.
            QVERIFY(!b->isDefault());
        }
        QCOMPARE(form->choix_IGN->geometry(), QRect(176, 16, 585, 21));
        QCOMPARE(form->choix_PCX5->geometry(), QRect(176, 56, 585, 21));
        QCOMPARE(form->termine->pos(), QPoint(176, 104));
        QCOMPARE(form->Ostrelle->pos(), QPoint(576, 112));
        QCOMPARE(form->Ostrelle->height(), 13);
        QCOMPARE(form->Ostrelle->text(), QString("Ostrelle - https://www.example.com/"));
        // The link starts in the window's text colour.
        QCOMPARE(form->Ostrelle->palette().color(QPalette::WindowText),
                 form->palette().color(QPalette::WindowText));
        QVERIFY(form->choix_IGN->text().isEmpty());
        QVERIFY(form->choix_PCX5->text().isEmpty());
        QVERIFY(form->termine->text().isEmpty());
        // Focus starts on the first control of the tab order.
        QCOMPARE(QApplication::focusWidget(), form->IGN_Rando);
    }

    void ancrageEtDefilement() {
        // The form's content sits inside a scroll area.
        auto* defilement = form->findChild<QScrollArea*>();
        form->resize(1200, 500);
        ATTENDRE_EGAL(defilement->viewport()->width(), 1200);
        // When enlarged, the controls keep their designed place and width instead of stretching,
        // and no scroll bar shows.
        QCOMPARE(form->Quitter->mapTo(form.get(), QPoint()), QPoint(504, 88));
        QCOMPARE(form->choix_IGN->width(), 585);
        QVERIFY(!defilement->horizontalScrollBar()->isVisible());
        form->resize(400, 80);
        // When shrunk below the content, both scroll bars appear.
        ATTENDRE_VRAI(defilement->horizontalScrollBar()->isVisible());
        ATTENDRE_VRAI(defilement->verticalScrollBar()->isVisible());
    }

    void ordreDeTabulation() {
        const QList<QWidget*> ordre{form->IGN_Rando, form->PCX5,       form->Exporter,
                                    form->choix_IGN, form->choix_PCX5, form->Quitter};
        // Six Tabs from IGN_Rando visit the whole order and wrap: tour 6 gives index 6 % 6 = 0,
        // which is IGN_Rando again.
        for (int tour = 1; tour <= ordre.size(); ++tour) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), ordre[tour % ordre.size()]);
        }
        // Shift+Tab walks the same cycle backwards, from IGN_Rando to Quitter at index 5 and on
        // down to index 0.
        for (int tour = ordre.size() - 1; tour >= 0; --tour) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), ordre[tour]);
        }
    }

    void selectionALEntree() {
        form->choix_IGN->setText("du texte");
        // The text is deselected first, so any selection seen below comes from entering the box by
        // Tab.
        form->choix_IGN->deselect();
        form->PCX5->setFocus();
        QTest::keyClick(form->PCX5, Qt::Key_Tab);
        QTest::keyClick(form->Exporter, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->choix_IGN);
        // Entering by Tab selects the box's whole text.
        QCOMPARE(form->choix_IGN->selectedText(), QString("du texte"));
    }

    void touches_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("touche"); // a Qt::Key, or below 128 a typed character
        QTest::addColumn<int>("modificateurs");
        QTest::addColumn<QString>("presse"); // the button pressed, or "" for none
        QTest::addColumn<QString>("tape");   // what the focused edit box then holds

        // Qt's letter keys have the codes of their upper-case ASCII letters, all below 128, so
        // Key_C and the like are sent as characters too; the 'e', 'Q' and 'q' rows type exactly
        // those characters.
        const int alt = Qt::AltModifier, aucun = Qt::NoModifier, maj = Qt::ShiftModifier;
        // Alt with a letter presses that letter's button from any control, edit boxes included.
        QTest::newRow("Alt+C depuis une zone")
            << "choix_IGN" << int(Qt::Key_C) << alt << "IGN_Rando"
            << "";
        QTest::newRow("Alt+D depuis Quitter") << "Quitter" << int(Qt::Key_D) << alt << "PCX5"
                                              << "";
        QTest::newRow("Alt+E depuis une zone")
            << "choix_PCX5" << int(Qt::Key_E) << alt << "Exporter"
            << "";
        QTest::newRow("Alt+Q depuis IGN_Rando") << "IGN_Rando" << int(Qt::Key_Q) << alt << "Quitter"
                                                << "";
        // A bare letter presses a button only while a button has focus.
        QTest::newRow("e sur un bouton") << "IGN_Rando" << int(Qt::Key_E) << aucun << "Exporter"
                                         << "";
        QTest::newRow("D majuscule sur un bouton") << "Exporter" << int(Qt::Key_D) << maj << "PCX5"
                                                   << "";
        QTest::newRow("c sur Quitter") << "Quitter" << int(Qt::Key_C) << aucun << "IGN_Rando"
                                       << "";
        // In an edit box the same letter is typed instead, and no button is pressed.
        QTest::newRow("e dans une zone") << "choix_IGN" << int('e') << aucun << ""
                                         << "e";
        QTest::newRow("Q dans une zone") << "choix_PCX5" << int('Q') << maj << ""
                                         << "Q";
        QTest::newRow("q sur Exporter") << "Exporter" << int('q') << aucun << "Quitter"
                                        << "";
        QTest::newRow("Entrée sur Exporter")
            << "Exporter" << int(Qt::Key_Return) << aucun << "Exporter"
            << "";
        QTest::newRow("Espace sur PCX5") << "PCX5" << int(Qt::Key_Space) << aucun << "PCX5"
                                         << "";
        // Enter in an edit box and Escape on a button press nothing.
        QTest::newRow("Entrée dans une zone") << "choix_IGN" << int(Qt::Key_Return) << aucun << ""
                                              << "";
        QTest::newRow("Échap sur un bouton") << "Exporter" << int(Qt::Key_Escape) << aucun << ""
                                             << "";
        QTest::newRow("lettre sans bouton") << "Exporter" << int(Qt::Key_X) << aucun << ""
                                            << "";
    }

    void touches() {
        QFETCH(QString, focus);
        QFETCH(int, touche);
        QFETCH(int, modificateurs);
        QFETCH(QString, presse);
        QFETCH(QString, tape);
        for (int i = 0; i < 2; ++i) {
            // Two cancelling answers are queued so that any dialog a pressed button opens closes
            // at once.
            dialogues.reponses.push_back(std::nullopt);
        }
        std::map<QString, std::unique_ptr<QSignalSpy>> espions;
        for (const char* nom : {"IGN_Rando", "PCX5", "Exporter", "Quitter"}) {
            // One spy per button counts its clicked signals.
            espions[nom] = std::make_unique<QSignalSpy>(bouton(nom), &QPushButton::clicked);
        }
        QWidget* cible = form->findChild<QWidget*>(focus);
        cible->setFocus();
        if (touche < 128) {
            QTest::keyClick(cible, char(touche), Qt::KeyboardModifiers(modificateurs));
        } else {
            QTest::keyClick(cible, Qt::Key(touche), Qt::KeyboardModifiers(modificateurs));
        }
        // When no press is expected, the test waits longer than a mnemonic click takes to arrive,
        // so a wrong click would still be counted.
        if (presse.isEmpty()) {
            laisser_passer_un_clic();
        } else {
            ATTENDRE_EGAL(espions[presse]->count(), 1);
        }
        for (const auto& [nom, espion] : espions) {
            // Exactly the expected button was clicked once, and every other button not at all.
            QCOMPARE(espion->count(), nom == presse ? 1 : 0);
        }
        if (auto* zone = qobject_cast<QLineEdit*>(cible)) {
            QCOMPARE(zone->text(), tape);
        }
        // Every row, including those that press Quitter, leaves the window shown.
        QVERIFY(form->isVisible());
    }

    void lienCouleursEtAdresse() {
        CaptureUrl capture;
        // Routes https URLs to capture.ouvrir instead of the desktop's handler.
        QDesktopServices::setUrlHandler("https", &capture, "ouvrir");
        const QColor texte = form->palette().color(QPalette::WindowText);
        const QPoint centre = form->Ostrelle->rect().center();

        QTest::mouseMove(form->Ostrelle, centre);
        // Hovering turns only the link's text white; the cursor, the underline and the window's
        // palette stay as they were.
        ATTENDRE_EGAL(form->Ostrelle->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(form->Ostrelle->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!form->Ostrelle->font().underline());
        QCOMPARE(form->palette().color(QPalette::WindowText), texte);
        QTest::mouseMove(form->choix_IGN, QPoint(5, 5));
        // Leaving the link restores its original colour.
        ATTENDRE_EGAL(form->Ostrelle->palette().color(QPalette::WindowText), texte);

        QTest::mouseClick(form->Ostrelle, Qt::LeftButton, {}, centre);
        // A click opens the site address once, through the installed handler.
        QCOMPARE(capture.urls, QList<QUrl>{QUrl("https://www.example.com/")});
        QDesktopServices::unsetUrlHandler("https");
        // Following the link writes no status text.
        QCOMPARE(form->termine->text(), QString());
    }

    // What a screen reader is told, read through Qt's own accessibility.
    void accessibilite() {
        auto* edition = QAccessible::queryAccessibleInterface(form->choix_IGN);
        // Each edit box and the window carry accessible names.
        QCOMPARE(edition->text(QAccessible::Name), QString("Fichier IGN Rando"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form->choix_PCX5)->text(QAccessible::Name),
                 QString("Fichier PCX5"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->text(QAccessible::Name),
                 QString(" IGN Rando -> PCX5"));

        auto* etat = QAccessible::queryAccessibleInterface(form->termine);
        // The status label is exposed as a status bar, and its accessible name follows its text.
        QCOMPARE(etat->role(), QAccessible::StatusBar);
        // Alt+E presses Exporter, which with nothing chosen writes the problem text.
        QTest::keyClick(form.get(), Qt::Key_E, Qt::AltModifier);
        ATTENDRE_VRAI(form->termine->text().startsWith("Problème"));
        QCOMPARE(etat->text(QAccessible::Name), form->termine->text());
        // Changing the status leaves the edit box's accessible name as it was.
        QCOMPARE(edition->text(QAccessible::Name), QString("Fichier IGN Rando"));

        auto* lien = QAccessible::queryAccessibleInterface(form->Ostrelle);
        QCOMPARE(lien->role(), QAccessible::Link);
        // The link is kept out of the focus chain, yet it offers a single press action that opens
        // the address as a click does.
        QVERIFY(!lien->state().focusable);
        QCOMPARE(lien->text(QAccessible::Name), form->Ostrelle->text());
        QAccessibleActionInterface* actions = lien->actionInterface();
        QVERIFY(actions != nullptr);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        CaptureUrl capture;
        QDesktopServices::setUrlHandler("https", &capture, "ouvrir");
        actions->doAction(QAccessibleActionInterface::pressAction());
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(capture.urls,
                 QList<QUrl>{QUrl(QString::fromStdString(std::string(fenetre::adresse_site())))});
    }

    void choixDesFichiers() {
        // Same scenario as the toolkit-free rules test, driven by real clicks on the widgets.
        QTest::mouseClick(form->Exporter, Qt::LeftButton);
        QCOMPARE(form->termine->text(),
                 QString("Problème : Fichier IGN Rando et/ou Fichier PCX5 non spécifié(s)"));

        // Eight answers for eight dialogs; nullopt cancels.
        dialogues.reponses = {std::nullopt, std::nullopt,           QString("/rando/a.rdn"),
                              std::nullopt, std::nullopt,           QString("/rando/sortie"),
                              std::nullopt, QString("/rando/b.txt")};
        QTest::mouseClick(form->IGN_Rando, Qt::LeftButton);
        QCOMPARE(form->termine->text(), QString());
        QCOMPARE(form->choix_IGN->text(), QString());
        QCOMPARE(choix.IGN_choisi, 0);

        QTest::mouseClick(form->PCX5, Qt::LeftButton);
        // A cancelled first save still sets the name to .txt, with the flag left at 0.
        QCOMPARE(form->choix_PCX5->text(), QString(".txt"));
        QCOMPARE(choix.fichier_PCX5, std::filesystem::path(".txt"));
        QCOMPARE(choix.PCX5_choisi, 0);

        QTest::mouseClick(form->IGN_Rando, Qt::LeftButton);
        QCOMPARE(choix.fichier_IGN, std::filesystem::path("/rando/a.rdn"));
        QCOMPARE(form->choix_IGN->text(), QString("/rando/a.rdn"));
        QCOMPARE(choix.IGN_choisi, 1);

        form->termine->setText("Conversion terminée");
        QTest::mouseClick(form->IGN_Rando, Qt::LeftButton); // cancelled: the name stays
        QCOMPARE(form->termine->text(), QString());
        QCOMPARE(choix.fichier_IGN, std::filesystem::path("/rando/a.rdn"));
        QCOMPARE(choix.IGN_choisi, 1);

        QTest::mouseClick(form->PCX5, Qt::LeftButton); // cancelled, none before
        QCOMPARE(choix.PCX5_choisi, 0);
        QTest::mouseClick(form->PCX5, Qt::LeftButton);
        QCOMPARE(choix.fichier_PCX5, std::filesystem::path("/rando/sortie.txt"));
        QCOMPARE(form->choix_PCX5->text(), QString("/rando/sortie.txt"));
        QCOMPARE(choix.PCX5_choisi, 1);
        QTest::mouseClick(form->PCX5, Qt::LeftButton); // cancelled: kept
        QCOMPARE(choix.fichier_PCX5, std::filesystem::path("/rando/sortie.txt"));
        QCOMPARE(choix.PCX5_choisi, 1);
        QTest::mouseClick(form->PCX5, Qt::LeftButton);
        // The extension is appended even to a name that already ends with it.
        QCOMPARE(choix.fichier_PCX5, std::filesystem::path("/rando/b.txt.txt"));

        using vu = dialogues_scriptes::vu;
        const QString ouvrir_dir = "C:\\Program Files\\IGN Rando", enr_dir = "C:\\Mes documents";
        const QString f_ign = "IGN Rando|*.rdn", f_pcx5 = "PCX5 txt|*.txt";
        // Prefill follows the last confirmed answer of each dialog, without the added extension.
        const std::vector<vu> attendus{
            {"Choix IGN Rando", ouvrir_dir, "", f_ign},
            {"Fichier PCX5", enr_dir, "", f_pcx5},
            {"Choix IGN Rando", ouvrir_dir, "", f_ign},
            {"Choix IGN Rando", ouvrir_dir, "/rando/a.rdn", f_ign},
            {"Fichier PCX5", enr_dir, "", f_pcx5},
            {"Fichier PCX5", enr_dir, "", f_pcx5},
            {"Fichier PCX5", enr_dir, "/rando/sortie", f_pcx5},
            {"Fichier PCX5", enr_dir, "/rando/sortie", f_pcx5},
        };
        QCOMPARE(dialogues.vus.size(), attendus.size());
        for (std::size_t i = 0; i < attendus.size(); ++i) {
            QCOMPARE(dialogues.vus[i].titre, attendus[i].titre);
            QCOMPARE(dialogues.vus[i].dossier, attendus[i].dossier);
            QCOMPARE(dialogues.vus[i].prerempli, attendus[i].prerempli);
            QCOMPARE(dialogues.vus[i].filtre, attendus[i].filtre);
        }
    }

    void conversionDepuisLaFenetre() {
        QTemporaryDir dossier;
        const QString route = dossier.filePath("parcours été.rdn");
        // A copy of the reference route, under a non-ASCII name with a space.
        QVERIFY(QFile::copy(RDN2PCX5_DONNEES "/boucle.rdn", route));
        dialogues.reponses = {route, dossier.filePath("trace")};
        QTest::mouseClick(form->IGN_Rando, Qt::LeftButton);
        QTest::mouseClick(form->PCX5, Qt::LeftButton);
        // Typing into the boxes changes nothing that the run reads.
        QTest::keyClicks(form->choix_IGN, "ailleurs");
        QTest::keyClicks(form->choix_PCX5, "ailleurs");
        // Two runs over the same output give the same bytes each time, and the status label stays
        // in place.
        for (int fois = 0; fois < 2; ++fois) {
            QTest::mouseClick(form->Exporter, Qt::LeftButton);
            QCOMPARE(form->termine->text(), QString("Conversion terminée"));
            QCOMPARE(form->termine->pos(), QPoint(176, 104));
            QCOMPARE(lire(dossier.filePath("trace.txt").toStdU16String()),
                     lire(RDN2PCX5_DONNEES "/boucle.txt"));
        }
        // The source route is never rewritten.
        QCOMPARE(lire(route.toStdU16String()), lire(RDN2PCX5_DONNEES "/boucle.rdn"));
    }

    void boiteDErreur() {
        QTemporaryDir dossier;
        const QString route = dossier.filePath("r.rdn");
        QVERIFY(QFile::copy(RDN2PCX5_DONNEES "/boucle.rdn", route));
        // The route, then an output in a missing folder, then a valid output for the recovery
        // step.
        dialogues.reponses = {route, dossier.filePath("absent/trace"), dossier.filePath("trace")};
        QTest::mouseClick(form->IGN_Rando, Qt::LeftButton);
        QTest::mouseClick(form->PCX5, Qt::LeftButton);
        form->termine->setText("avant");

        QString texte, titre;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        // Fires 100 ms in, while the box's modal loop runs inside the Exporter click; it reads the
        // box, then accepts it.
        QTimer::singleShot(100, [&] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(boite);
            texte = boite->text();
            titre = boite->windowTitle();
            icone = boite->icon();
            QCOMPARE(boite->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
            boite->accept();
        });
        QTest::mouseClick(form->Exporter, Qt::LeftButton);
        QCOMPARE(texte, QString("Nom de fichier incorrect."));
        QCOMPARE(titre, QApplication::applicationName());
        // The box is titled with the application name, shows a critical icon and offers only OK.
        QCOMPARE(icone, QMessageBox::Critical);
        // The failed run leaves both the status text and the source route as they were.
        QCOMPARE(form->termine->text(), QString("avant"));
        QCOMPARE(lire(route.toStdU16String()), lire(RDN2PCX5_DONNEES "/boucle.rdn"));

        // The window goes on as the handler left it.
        QTest::mouseClick(form->PCX5, Qt::LeftButton);
        // The third answer gives a writable output, so this run succeeds.
        QTest::mouseClick(form->Exporter, Qt::LeftButton);
        QCOMPARE(form->termine->text(), QString("Conversion terminée"));
    }
};

// QTEST_MAIN creates the application and runs the slots; the moc include compiles the Q_OBJECT
// classes defined in this file.
QTEST_MAIN(TestFenetre)
#include "fenetre_test.moc"
