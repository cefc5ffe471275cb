#pragma once

#include <QIcon>
#include <QImage>

namespace fenetre {

// The icon at `facteur` times its size, each pixel a square of facteur x facteur.
QImage image_icone(int facteur = 1);
QIcon icone_programme();

} // namespace fenetre
