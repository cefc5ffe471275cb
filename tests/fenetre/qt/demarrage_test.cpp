#include "window/qt/TForm1.hpp"
#include "window/qt/programme.hpp"

#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

int argc_ = 1;
char nom_[] = "rdn2pcx5";
char* argv_[] = {nom_, nullptr};

QApplication& application() {
    static QApplication app(argc_, argv_);
    return app;
}

// Start-up through the event loop to shut-down, ended once each way.
TEST(Demarrage, QuitterOuFermerTermineAvecZero) {
    QApplication& app = application();
    for (const auto& fin : {std::function<void()>([] { fenetre::Form1->Quitter->click(); }),
                            std::function<void()>([] { fenetre::Form1->close(); })}) {
        bool montree = false;
        QWidget* focus = nullptr;
        QTimer::singleShot(300, [&] {
            ASSERT_NE(fenetre::Form1, nullptr);
            montree = fenetre::Form1->isVisible();
            focus = QApplication::focusWidget();
            fin();
        });
        EXPECT_EQ(fenetre::demarrer(app), 0);
        EXPECT_TRUE(montree);
        EXPECT_NE(focus, nullptr);
        EXPECT_EQ(fenetre::Form1, nullptr);
        EXPECT_FALSE(QApplication::windowIcon().isNull());
    }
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
