// Draws the pictures under resources/Bin: the application logos, the file browser's toolbar
// icons and the language chooser's pictures of each language's own name. The pictures are
// kept in the tree; run this only to change them:
//
//   g++ -std=c++20 -fPIC draw_pictures.cpp -o /tmp/draw_pictures $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/draw_pictures <resources/Bin> <font with CJK glyphs>
//
// The CJK names need a font that has their glyphs (Droid Sans Fallback was used).
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

// Set by main before anything is drawn, since save() builds each path from it.
QString outputFolder;

// The extension in `name` decides the image format. A failed write is reported and the remaining
// pictures are still drawn.
void save(const QImage& image, const char* name) {
  const QString path = outputFolder + u'/' + QLatin1String(name);
  if (!image.save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QImage canvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised memory, so without this fill the unpainted parts would show
  // garbage instead of being transparent.
  image.fill(Qt::transparent);
  return image;
}

// Paints from back to front, each layer covering the middle of the one before: silver disc, sheen,
// hub ring, centre hole. All sizes but the pens and the sheen's inset follow `radius`: at 66 the
// hub is about 21 and the hole about 8.6 in radius.
void drawDisc(QPainter& p, QPointF centre, qreal radius) {
  QRadialGradient silver(centre, radius);
  silver.setColorAt(0.0, QColor(250, 252, 255));
  silver.setColorAt(0.55, QColor(205, 214, 226));
  silver.setColorAt(0.8, QColor(236, 240, 246));
  silver.setColorAt(1.0, QColor(170, 182, 198));
  p.setPen(QPen(QColor(255, 255, 255, 180), 1.5));
  p.setBrush(silver);
  p.drawEllipse(centre, radius, radius);
  // A soft coloured sheen across the data area.
  QConicalGradient sheen(centre, 30);
  // The positions run counter-clockwise round the centre, beginning at 30 degrees, so 0.12 lies
  // near 73 degrees. Stops with alpha 0 leave the silver bare between the coloured patches, and
  // equal colours at 0 and 1 avoid a seam.
  sheen.setColorAt(0.00, QColor(120, 200, 255, 0));
  sheen.setColorAt(0.12, QColor(120, 200, 255, 90));
  sheen.setColorAt(0.22, QColor(190, 140, 255, 70));
  sheen.setColorAt(0.32, QColor(255, 220, 120, 0));
  sheen.setColorAt(0.55, QColor(120, 200, 255, 0));
  sheen.setColorAt(0.65, QColor(255, 190, 120, 80));
  sheen.setColorAt(0.75, QColor(120, 255, 200, 0));
  sheen.setColorAt(1.00, QColor(120, 200, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sheen);
  // Two pixels smaller, so the pale rim drawn above stays free of the sheen.
  p.drawEllipse(centre, radius - 2, radius - 2);
  p.setBrush(QColor(225, 231, 240));
  p.setPen(QPen(QColor(160, 172, 190), 1));
  p.drawEllipse(centre, radius * 0.32, radius * 0.32);
  p.setBrush(QColor(30, 60, 100));
  p.setPen(Qt::NoPen);
  p.drawEllipse(centre, radius * 0.13, radius * 0.13);
}

// Draws one 480 by 270 logo: a coloured sky of 178 pixels above a white band of 92. `note` adds a
// pair of joined notes over the disc.
void drawLogo(const char* name, QColor deep, QColor light, const QString& tagline, bool note) {
  constexpr int kWidth = 480, kHeight = 270, kBand = 92;
  QImage image = canvas(kWidth, kHeight);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, kWidth, kHeight - kBand);
  sky.setColorAt(0, deep);
  sky.setColorAt(1, light);
  p.fillRect(QRect(0, 0, kWidth, kHeight - kBand), sky);
  // Faint rings behind the disc.
  p.setBrush(Qt::NoBrush);
  // Five rings, of radius 90 to 210. Even the smallest reaches y = 182, below the sky's edge at
  // 178; the band painted later hides those ends, and the canvas clips the rest.
  for (int r = 90; r <= 210; r += 30) {
    p.setPen(QPen(QColor(255, 255, 255, 22), 2));
    p.drawEllipse(QPointF(370, 92), r, r);
  }
  drawDisc(p, QPointF(370, 92), 66);
  if (note) {
    QPainterPath quaver;
    quaver.addEllipse(QPointF(352, 120), 13, 10);
    quaver.addEllipse(QPointF(394, 110), 13, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 20, 80, 220));
    p.drawPath(quaver);
    // Each stem starts inside the right edge of its head: the left head ends at x = 365 and its
    // stem covers 362 to 367. The stem tops, at y = 58 and 48, give the beam its slope.
    p.fillRect(QRectF(362, 58, 5, 62), QColor(40, 20, 80, 220));
    p.fillRect(QRectF(404, 48, 5, 62), QColor(40, 20, 80, 220));
    QPolygonF beam({QPointF(362, 58), QPointF(409, 48), QPointF(409, 60), QPointF(362, 70)});
    p.drawPolygon(beam);
  }
  p.setPen(Qt::white);
  QFont mark(QStringLiteral("DejaVu Sans"), 26, QFont::Bold);
  mark.setLetterSpacing(QFont::AbsoluteSpacing, 4);
  p.setFont(mark);
  // The point is the left end of the text's baseline, not its top corner.
  p.drawText(QPointF(26, 82), QStringLiteral("MIRABANT"));
  QFont small(QStringLiteral("DejaVu Sans"), 10);
  small.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  p.setFont(small);
  p.setPen(QColor(215, 230, 248));
  p.drawText(QPointF(28, 108), tagline);
  // Has to come after the rings, which run into this area.
  p.fillRect(QRect(0, kHeight - kBand, kWidth, kBand), Qt::white);
  p.fillRect(QRect(0, kHeight - kBand, kWidth, 3), QColor(242, 169, 0));
  save(image, name);
}

QImage icon() { return canvas(16, 16); }

QPainterPath folderShape() {
  QPainterPath folder;
  // Most edges lie on half pixels, so that a pen one pixel wide fills whole pixels: the left edge
  // at 1.5 covers exactly 1 to 2.
  folder.moveTo(1.5, 4);
  folder.lineTo(6, 4);
  folder.lineTo(7.5, 5.5);
  folder.lineTo(14.5, 5.5);
  folder.lineTo(14.5, 13.5);
  folder.lineTo(1.5, 13.5);
  folder.closeSubpath();
  return folder;
}

void drawFolder(QPainter& p) {
  QLinearGradient fill(0, 4, 0, 14);
  fill.setColorAt(0, QColor(255, 221, 120));
  fill.setColorAt(1, QColor(232, 176, 48));
  p.setPen(QPen(QColor(170, 120, 20), 1));
  p.setBrush(fill);
  p.drawPath(folderShape());
}

void drawIcons() {
  {
    QImage image = icon();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The highlight sits up and left of the ball's own centre at (8, 8), which makes it look
    // round.
    QRadialGradient ball(QPointF(6, 5), 10);
    ball.setColorAt(0, QColor(110, 180, 245));
    ball.setColorAt(1, QColor(30, 100, 190));
    p.setPen(QPen(QColor(20, 70, 140), 1));
    p.setBrush(ball);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(3.5, 8), QPointF(8, 3.8), QPointF(8, 6.6), QPointF(12.2, 6.6),
                             QPointF(12.2, 9.4), QPointF(8, 9.4), QPointF(8, 12.2)}));
    save(image, "Back.png");
  }
  {
    QImage image = icon();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawFolder(p);
    p.setPen(QPen(QColor(20, 110, 40), 0.8));
    p.setBrush(QColor(60, 170, 70));
    // Drawn after the folder so that the arrow lies on top; its points mirror each other about x =
    // 8.
    p.drawPolygon(QPolygonF({QPointF(8, 5.5), QPointF(12, 9.5), QPointF(9.6, 9.5), QPointF(9.6, 12.5),
                             QPointF(6.4, 12.5), QPointF(6.4, 9.5), QPointF(4, 9.5)}));
    save(image, "Up.png");
  }
  {
    QImage image = icon();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the folder left and down to make room for the star. With its pen it then reaches
    // exactly x = 0 and y = 15, so a larger shift to the left would cut it off.
    p.translate(-1, 1);
    drawFolder(p);
    // The star's points are given in canvas coordinates, so the shift must be undone first.
    p.resetTransform();
    QPolygonF star;
    for (int k = 0; k < 10; ++k) {
      // Ten points, 36 degrees apart, alternate between the tips (4.4) and the notches (1.8). y
      // grows downwards, so -90 degrees puts the first tip straight up, at (11.5, 0.1).
      const qreal angle = -M_PI / 2 + k * M_PI / 5;
      const qreal r = (k % 2) ? 1.8 : 4.4;
      star << QPointF(11.5 + r * std::cos(angle), 4.5 + r * std::sin(angle));
    }
    p.setPen(QPen(QColor(190, 110, 0), 0.8));
    p.setBrush(QColor(255, 200, 0));
    p.drawPolygon(star);
    save(image, "NewFolder.png");
  }
  {
    QImage image = icon();
    QPainter p(&image);
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        // Cells start at 1, 6 and 11 and are 4 wide, which leaves a gap of one pixel between them
        // and a margin of one on either side.
        const QRect cell(1 + column * 5, 1 + row * 5, 4, 4);
        p.fillRect(cell, QColor(60, 110, 170));
        p.fillRect(cell.adjusted(1, 1, -1, -1), QColor(150, 195, 240));
      }
    save(image, "View.png");
  }
}

void drawName(const char* name, const QString& text, const QString& family) {
  QFont font(family);
  // Sized in pixels and not points, so the text fits the 20 pixel height whatever the screen's
  // resolution.
  font.setPixelSize(14);
  const QFontMetrics metrics(font);
  // The width follows the text, with 2 pixels spare on each side: an advance of 50 gives an image
  // 54 wide.
  QImage image = canvas(metrics.horizontalAdvance(text) + 4, 20);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font);
  p.setPen(QColor(32, 32, 32));
  p.drawText(QRect(2, 0, image.width() - 2, image.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
  save(image, name);
}

}  // namespace

int main(int argc, char** argv) {
  // Must exist before any font is loaded or text drawn. It also takes Qt's own options out of argc
  // and argv, so the count below sees only what is left.
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: draw_pictures <output folder> <CJK font file>\n");
    return 2;
  }
  outputFolder = QString::fromLocal8Bit(argv[1]);
  const int cjk = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
  if (cjk < 0) {
    std::fprintf(stderr, "cannot load %s\n", argv[2]);
    return 1;
  }
  // The family name comes from the loaded file itself, so any font with the needed glyphs will do;
  // value(0) gives an empty name if the file lists none.
  const QString cjkFamily = QFontDatabase::applicationFontFamilies(cjk).value(0);
  drawLogo("Logo.png", QColor(12, 40, 78), QColor(34, 112, 180),
           QStringLiteral("DISC AUTOLOADER SOFTWARE"), false);
  drawLogo("Tunemate.png", QColor(44, 22, 84), QColor(22, 128, 140),
           QStringLiteral("AUDIO CD AUTOLOADER SOFTWARE"), true);
  drawIcons();
  const QString latin = QStringLiteral("DejaVu Sans");
  drawName("Lang_French.png", QStringLiteral("Fran\u00E7ais"), latin);
  drawName("Lang_German.png", QStringLiteral("Deutsch"), latin);
  drawName("Lang_TChinese.png", QStringLiteral("\u7E41\u9AD4\u4E2D\u6587"), cjkFamily);
  drawName("Lang_SChinese.png", QStringLiteral("\u7B80\u4F53\u4E2D\u6587"), cjkFamily);
  drawName("Lang_Japanese.png", QStringLiteral("\u65E5\u672C\u8A9E"), cjkFamily);
  return 0;
}
