#include "window/qt/TForm1.hpp"
#include "window/qt/programme.hpp"

#include <QCloseEvent>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

int argc_ = 1;
char nom_[] = "rdn2pcx5";
char* argv_[] = {nom_, nullptr};

// Made for the first test that needs it and destroyed once they have all run: at
// the process's exit Qt's own thread data would be gone already.
QApplication* app_ = nullptr;

QApplication& application() {
    if (app_ == nullptr) {
        app_ = new QApplication(argc_, argv_);
    }
    return *app_;
}

class fin_des_tests : public testing::Environment {
public:
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }
};
testing::Environment* const fin = testing::AddGlobalTestEnvironment(new fin_des_tests);

// Start-up through the event loop to shut-down, ended each way at every moment of
// start-up: before the window is exposed, as it takes its place, and once it is in
// use. A close from the window system comes as an event to its window.
TEST(Demarrage, QuitterOuFermerAToutMomentTermineAvecZero) {
    QApplication& app = application();
    const std::vector<std::pair<const char*, std::function<void()>>> fins = {
        {"Quitter", [] { fenetre::Form1->Quitter->click(); }},
        {"close", [] { fenetre::Form1->close(); }},
        {"fenêtre fermée",
         [] { QCoreApplication::postEvent(fenetre::Form1->windowHandle(), new QCloseEvent); }},
    };
    for (const int ms : {0, 1, 10, 50, 100, 300, 1000}) {
        for (const auto& [nom, fin] : fins) {
            bool vue = false;
            QTimer::singleShot(ms, [&, &fin = fin] {
                vue = fenetre::Form1 != nullptr;
                if (vue) {
                    fin();
                }
            });
            EXPECT_EQ(fenetre::demarrer(app), 0) << nom << " après " << ms << " ms";
            EXPECT_TRUE(vue) << nom << " après " << ms << " ms";
            EXPECT_EQ(fenetre::Form1, nullptr);
        }
    }
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

// Shown, with the focus on its first control, however long that takes.
TEST(Demarrage, LaFenetreMontreeAvecLeFocus) {
    QApplication& app = application();
    bool montree = false;
    QString focus; // the control's name: the control itself is gone with the window
    QTimer attente;
    QObject::connect(&attente, &QTimer::timeout, [&] {
        if (fenetre::Form1 != nullptr && QApplication::focusWidget() != nullptr) {
            montree = fenetre::Form1->isVisible();
            focus = QApplication::focusWidget()->objectName();
            attente.stop();
            fenetre::Form1->Quitter->click();
        }
    });
    attente.start(10);
    EXPECT_EQ(fenetre::demarrer(app), 0);
    EXPECT_TRUE(montree);
    EXPECT_EQ(focus, QString("IGN_Rando"));
}

// X where it is at hand, since only X honours the window's place and size; the
// user's own choice of platform first; nothing to show it on said so.
TEST(Demarrage, ChoixDeLAffichage) {
    using fenetre::affichage;
    struct cas {
        const char *plateforme, *x11, *wayland;
        bool greffon;
        affichage attendu;
    };
    for (const cas& c : {
             cas{nullptr, ":0", nullptr, false, affichage::x11},
             cas{nullptr, ":0", "wayland-0", true, affichage::x11},
             cas{"wayland", ":0", "wayland-0", true, affichage::tel_quel},
             cas{"offscreen", nullptr, nullptr, false, affichage::tel_quel},
             cas{nullptr, nullptr, "wayland-0", true, affichage::wayland},
             cas{nullptr, nullptr, "wayland-0", false, affichage::aucun},
             cas{nullptr, "", "", true, affichage::aucun},
             cas{nullptr, nullptr, nullptr, true, affichage::aucun},
         }) {
        EXPECT_EQ(fenetre::choisir_affichage(c.plateforme, c.x11, c.wayland, c.greffon), c.attendu)
            << (c.plateforme ? c.plateforme : "-") << ' ' << (c.x11 ? c.x11 : "-") << ' '
            << (c.wayland ? c.wayland : "-") << ' ' << c.greffon;
    }
}

// With nothing to show the window on, a French message and 1 instead of Qt's abort.
TEST(Demarrage, SansAffichageUnMessageFrancais) {
    application();
    QProcess programme;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        env.remove(variable);
    }
    programme.setProcessEnvironment(env);
    programme.start(RDN2PCX5_PROGRAMME, {});
    ASSERT_TRUE(programme.waitForFinished(10000));
    EXPECT_EQ(programme.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programme.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(programme.readAllStandardError())
                    .startsWith("rdn2pcx5 : aucun affichage graphique"));
}

TEST(Demarrage, LeProgrammeReelDemarre) {
    application();
    QProcess programme;
    programme.setProcessChannelMode(QProcess::ForwardedChannels);
    programme.start(RDN2PCX5_PROGRAMME, {});
    ASSERT_TRUE(programme.waitForStarted());
    EXPECT_FALSE(programme.waitForFinished(1500)) << "le programme s'est arrêté de lui-même";
    programme.kill();
    programme.waitForFinished();
}

} // namespace
