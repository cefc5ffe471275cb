/*
 * Draws the program icon from the shared grey-level pattern, taken as square, and wraps the
 * unscaled image as the application's QIcon.
 */
#include "icone.hpp"

#include "window/commun/icone_motif.hpp"

namespace fenetre {

QImage image_icone(int facteur) {
    const int cote = static_cast<int>(motif_icone.size());
    QImage image(cote * facteur, cote * facteur, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Integer division picks the pattern cell: with facteur 2, pixels 0 and 1 both read
            // cell 0, so each cell becomes a 2x2 square.
            const int g = gris_icone(motif_icone[y / facteur][x / facteur]);
            image.setPixel(x, y, qRgb(g, g, g));
        }
    }
    return image;
}

QIcon icone_programme() {
    return QIcon(QPixmap::fromImage(image_icone()));
}

} // namespace fenetre
