// Draws the main windows' pictures (status balls, title band, device, task icons, the backup
// application's toolbar, its question mark and its disc) and the chime of resources/Bin; the
// logo and the shared windows' pictures come from draw_pictures.cpp. Run by hand when they
// change:
//   cmake --build <build> --target draw_resources && <build>/burning/mainwindow/draw_resources resources/Bin
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The palette the drawings share. kSky fills the title band as it is and is darkened for the ruled
// lines in sheet.
const QColor kNavy(0x1f, 0x3b, 0x73);
const QColor kBlue(0x2f, 0x6f, 0xd0);
const QColor kSky(0xc4, 0xd5, 0xf0);

using Drawing = std::function<void(QPainter&, const QSize&)>;

// Every picture goes through here: the canvas starts fully transparent, so whatever `draw` leaves
// unpainted stays see-through in the file. `draw` runs before save returns, which lets callers
// capture their locals by reference.
bool save(const QString& folder, const QString& name, const QSize& size, const Drawing& draw) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter, size);
  // Painting has to be finished before the image is written, hence the explicit end instead of
  // leaving it to the destructor.
  painter.end();
  // The file format follows from the suffix in `name`. A folder that cannot be written gives
  // false, which main collects.
  return image.save(QDir(folder).filePath(name));
}

void ball(QPainter& p, const QSize& s, const QColor& colour) {
  // The inset of 2 pixels keeps the outline from being cut at the edge. In a 32 x 32 picture the
  // ball is 28 wide around (16, 16), and the light sits up and to the left at (10.4, 10.4) with a
  // gradient radius of 21.
  const QRectF area(2, 2, s.width() - 4, s.height() - 4);
  QRadialGradient body(area.center() + QPointF(-area.width() / 5, -area.height() / 5),
                       area.width() * 0.75);
  body.setColorAt(0, colour.lighter(170));
  body.setColorAt(0.45, colour);
  body.setColorAt(1, colour.darker(160));
  p.setPen(QPen(colour.darker(200), 1));
  p.setBrush(body);
  p.drawEllipse(area);
  // The gloss lies inside the upper part of the ball and fades from alpha 200 to 0, so its lower
  // edge melts into the body instead of showing as a second ellipse.
  QRectF shine(area.left() + area.width() * 0.22, area.top() + area.height() * 0.1,
               area.width() * 0.45, area.height() * 0.3);
  QLinearGradient gloss(shine.topLeft(), shine.bottomLeft());
  gloss.setColorAt(0, QColor(255, 255, 255, 200));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(gloss);
  p.drawEllipse(shine);
}

void disc(QPainter& p, const QPointF& centre, double radius, int alpha = 255) {
  // The sweep starts at 30 degrees and ends where it began, so the first and last stops must have
  // the same colour or a seam would show there.
  QConicalGradient sheen(centre, 30);
  sheen.setColorAt(0.0, QColor(0xd8, 0xe4, 0xf4, alpha));
  sheen.setColorAt(0.2, QColor(0xf6, 0xe9, 0xc8, alpha));
  sheen.setColorAt(0.4, QColor(0xc9, 0xe8, 0xe0, alpha));
  sheen.setColorAt(0.6, QColor(0xe2, 0xd4, 0xf0, alpha));
  sheen.setColorAt(0.8, QColor(0xf2, 0xf2, 0xf2, alpha));
  sheen.setColorAt(1.0, QColor(0xd8, 0xe4, 0xf4, alpha));
  p.setPen(QPen(QColor(0x80, 0x90, 0xa8, alpha), 1));
  p.setBrush(sheen);
  p.drawEllipse(centre, radius, radius);
  // The hub and the hole are painted over the disc, not cut out of it, and keep the outline's pen.
  // For a radius of 17.28 they come to about 5.5 and 2.1.
  p.setBrush(QColor(0xff, 0xff, 0xff, alpha));
  p.drawEllipse(centre, radius * 0.32, radius * 0.32);
  p.setBrush(QColor(0x90, 0xa0, 0xb8, alpha));
  p.drawEllipse(centre, radius * 0.12, radius * 0.12);
}

/// The loader: a cabinet with the tank on top, the burner's tray and the two lamps.
void loader(QPainter& p, const QRectF& r, int alpha = 255) {
  // The cabinet, the tray and the stack scale with `r`, while the lamps, the rounded corners and
  // the pen widths are fixed in pixels. In a 96 x 96 picture the cabinet starts at (7.68, 33.6)
  // and measures 80.64 x 52.8.
  const QRectF cabinet(r.left() + r.width() * 0.08, r.top() + r.height() * 0.35,
                       r.width() * 0.84, r.height() * 0.55);
  QLinearGradient body(cabinet.topLeft(), cabinet.bottomLeft());
  body.setColorAt(0, QColor(0xf4, 0xf6, 0xfa, alpha));
  body.setColorAt(1, QColor(0xa9, 0xb6, 0xca, alpha));
  p.setPen(QPen(QColor(0x4a, 0x5a, 0x74, alpha), 1.5));
  p.setBrush(body);
  p.drawRoundedRect(cabinet, 6, 6);
  const QRectF tray(cabinet.left() + cabinet.width() * 0.12, cabinet.top() + cabinet.height() * 0.42,
                    cabinet.width() * 0.62, cabinet.height() * 0.16);
  p.setBrush(QColor(0x3a, 0x46, 0x58, alpha));
  p.drawRoundedRect(tray, 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xd6, 0x3b, 0x2f, alpha));
  // The lamps sit 4 above and 6 below the tray's middle. With a radius of 3.5 that leaves 3 pixels
  // between them at any picture size.
  p.drawEllipse(QPointF(cabinet.right() - cabinet.width() * 0.14, tray.center().y() - 4), 3.5, 3.5);
  p.setBrush(QColor(0x35, 0xb0, 0x4a, alpha));
  p.drawEllipse(QPointF(cabinet.right() - cabinet.width() * 0.14, tray.center().y() + 6), 3.5, 3.5);
  // Drawn from the bottom up, so each ellipse overlaps the one beneath it. For a height of 96 the
  // centres run from 29.6 up to 9.44 in steps of 6.72, and the top one, 9.6 high, still ends
  // inside the picture at 4.64.
  for (int i = 0; i < 4; ++i) {
    const double y = cabinet.top() - 4 - i * r.height() * 0.07;
    p.setPen(QPen(QColor(0x70, 0x80, 0x98, alpha), 1));
    p.setBrush(QColor(0xe6, 0xee, 0xf8, alpha));
    p.drawEllipse(QRectF(cabinet.center().x() - r.width() * 0.3, y - r.height() * 0.05,
                         r.width() * 0.6, r.height() * 0.1));
  }
}

// STAR and EXPLORERBAR are complete pictures and return early; the other kinds get a disc at the
// upper left and, except COPYDISC, a coloured mark at the lower right. The kinds are compared as
// text and also become the file names in main, so a spelling such as "CDWritter" must change in
// both places or the icon is left with a bare disc.
void paneIcon(QPainter& p, const QSize& s, const QString& kind) {
  const QRectF r(0, 0, s.width(), s.height());
  const QPointF c = r.center();
  const double radius = s.width() * 0.36;
  if (kind == "STAR") {
    QPainterPath star;
    // Ten points 36 degrees apart, starting straight up, alternate between tips and notches. At a
    // width of 48 the tips lie 21.6 from the centre and the notches about 9.1. The sine is
    // subtracted because y grows downwards.
    for (int i = 0; i < 10; ++i) {
      const double angle = M_PI / 2 + i * M_PI / 5;
      const double length = (i % 2 ? 0.42 : 1.0) * s.width() * 0.45;
      const QPointF point(c.x() + length * std::cos(angle), c.y() - length * std::sin(angle));
      i ? star.lineTo(point) : star.moveTo(point);
    }
    star.closeSubpath();
    QLinearGradient gold(r.topLeft(), r.bottomLeft());
    gold.setColorAt(0, QColor(0xff, 0xe0, 0x70));
    gold.setColorAt(1, QColor(0xe8, 0x9a, 0x10));
    p.setPen(QPen(QColor(0xa0, 0x60, 0x00), 1.5));
    p.setBrush(gold);
    p.drawPath(star);
    return;
  }
  if (kind == "EXPLORERBAR") {
    loader(p, r.adjusted(2, 2, -2, -2));
    return;
  }
  disc(p, c + QPointF(-s.width() * 0.06, -s.height() * 0.06), radius);
  QPainterPath mark;
  QColor colour = kBlue;
  // The mark's box: at 48 pixels it starts at (29.76, 29.76) and is 16.32 wide, so it ends at
  // 46.08. The marks below are laid out in fractions of `w` from that corner.
  const double x = s.width() * 0.62, y = s.height() * 0.62, w = s.width() * 0.34;
  if (kind == "BURNDATA") {
    colour = QColor(0xe0, 0x6a, 0x10);
    // A drop: from the tip down the right side to the bottom, then up the left side back to the
    // same tip, which closes the outline.
    mark.moveTo(x + w * 0.5, y - w * 0.1);
    mark.cubicTo(x + w * 1.0, y + w * 0.3, x + w * 0.8, y + w, x + w * 0.5, y + w);
    mark.cubicTo(x + w * 0.1, y + w, x, y + w * 0.5, x + w * 0.5, y - w * 0.1);
  } else if (kind == "COPYDISC") {
    // A second disc of the same size, moved 6.72 pixels right and down at 48 pixels, covers part
    // of the first. It takes the place of a mark, so the path code at the end is skipped.
    p.save();
    p.translate(s.width() * 0.14, s.height() * 0.14);
    disc(p, c + QPointF(-s.width() * 0.06, -s.height() * 0.06), radius);
    p.restore();
    return;
  } else if (kind == "GRABIMAGE" || kind == "BURNIMAGE") {
    // Both image kinds share one shape, so only the colour tells them apart: green for grabbing,
    // red for burning. The two note icons below use the same pair.
    colour = kind == "GRABIMAGE" ? QColor(0x2f, 0x8f, 0x4f) : QColor(0xc0, 0x40, 0x30);
    mark.addRoundedRect(QRectF(x - w * 0.1, y - w * 0.2, w * 0.9, w * 1.15), 2, 2);
  } else if (kind == "ERASER") {
    colour = QColor(0xd0, 0x50, 0x80);
    mark.addRoundedRect(QRectF(x - w * 0.2, y, w * 1.1, w * 0.6), 3, 3);
  } else if (kind == "CDWritter" || kind == "CDGrabber") {
    // A note: its head, its stem and its flag.
    colour = kind == "CDWritter" ? QColor(0xc0, 0x40, 0x30) : QColor(0x2f, 0x8f, 0x4f);
    mark.addEllipse(QPointF(x + w * 0.25, y + w * 0.8), w * 0.28, w * 0.2);
    mark.addRect(QRectF(x + w * 0.45, y - w * 0.2, w * 0.1, w * 1.0));
    mark.addRect(QRectF(x + w * 0.45, y - w * 0.2, w * 0.45, w * 0.14));
  } else if (kind == "TEST") {
    colour = kNavy;
    // A magnifying glass. The lens edge crosses the diagonal at about 0.62 w, so a handle starting
    // at 0.6 w meets it; moveTo begins a separate line so that the ring is not joined to it.
    mark.addEllipse(QPointF(x + w * 0.3, y + w * 0.3), w * 0.45, w * 0.45);
    mark.moveTo(x + w * 0.6, y + w * 0.6);
    mark.lineTo(x + w * 1.05, y + w * 1.05);
  }
  p.setPen(QPen(colour.darker(140), 2, Qt::SolidLine, Qt::RoundCap));
  // The lens is filled with translucent white so that the disc shows through it; the other marks
  // are solid.
  p.setBrush(kind == "TEST" ? QBrush(QColor(255, 255, 255, 160)) : QBrush(colour));
  p.drawPath(mark);
}

/// A sheet of paper with a folded corner, filling most of `r`.
void sheet(QPainter& p, const QRectF& r) {
  QPainterPath page;
  // The fold is measured from the width and used in both directions, so the cut runs at 45 degrees
  // whatever the height of the sheet.
  const double fold = r.width() * 0.28;
  page.moveTo(r.left(), r.top());
  page.lineTo(r.right() - fold, r.top());
  page.lineTo(r.right(), r.top() + fold);
  page.lineTo(r.right(), r.bottom());
  page.lineTo(r.left(), r.bottom());
  page.closeSubpath();
  p.setPen(QPen(QColor(0x60, 0x70, 0x88), 1.2));
  p.setBrush(QColor(0xfc, 0xfd, 0xff));
  p.drawPath(page);
  p.setBrush(QColor(0xd8, 0xe0, 0xec));
  // The flap shares the slanted edge of the page and is drawn after it, so it covers the page's
  // own outline there.
  p.drawPolygon(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                           QPointF(r.right(), r.top() + fold)}));
  p.setPen(QPen(kSky.darker(130), 1.2));
  // Four lines at 42, 55, 68 and 81 percent of the height. On the toolbar page, 19.2 x 26.88, the
  // fold ends at 20 percent, so the lines stay clear of it.
  for (int line = 0; line < 4; ++line) {
    const double y = r.top() + r.height() * (0.42 + 0.13 * line);
    p.drawLine(QPointF(r.left() + r.width() * 0.18, y), QPointF(r.right() - r.width() * 0.18, y));
  }
}

/// A thick arrow from `from` to `to`.
void arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour) {
  const QLineF shaft(from, to);
  const double head = shaft.length() * 0.45;
  // Both barbs are lines from the tip back along the shaft, shortened to the head's length and
  // then turned 35 degrees to either side. setAngle keeps the start point and the length, so p2 is
  // the barb's free end.
  QLineF left = QLineF(to, from);
  left.setLength(head);
  left.setAngle(left.angle() + 35);
  QLineF right = QLineF(to, from);
  right.setLength(head);
  right.setAngle(right.angle() - 35);
  p.setPen(QPen(colour.darker(130), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(shaft);
  p.drawPolyline(QPolygonF({left.p2(), to, right.p2()}));
}

/// The backup main window's toolbar pictures.
void toolIcon(QPainter& p, const QSize& s, const QString& kind) {
  const QRectF r(0, 0, s.width(), s.height());
  // The page leaves the right and bottom free for the badge, pencil or cross drawn over it. In a
  // 32 x 32 picture it starts at (5.12, 1.92) and is 19.2 x 26.88. A kind that matches no branch
  // leaves the picture transparent.
  const QRectF page(r.width() * 0.16, r.height() * 0.06, r.width() * 0.6, r.height() * 0.84);
  if (kind == "New") {
    sheet(p, page);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0xa0, 0x4a));
    p.drawEllipse(QPointF(r.width() * 0.74, r.height() * 0.74), r.width() * 0.22, r.width() * 0.22);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(r.width() * 0.74, r.height() * 0.74);
    p.drawLine(c - QPointF(5, 0), c + QPointF(5, 0));
    p.drawLine(c - QPointF(0, 5), c + QPointF(0, 5));
  } else if (kind == "Edit") {
    sheet(p, page);
    p.save();
    // The pencil is drawn upright around its own origin, body from -14 to 6 and tip at 12. Turning
    // it by 45 degrees then points the tip down and to the left, at about (11.4, 28.3) in a 32 x
    // 32 picture.
    p.translate(r.width() * 0.62, r.height() * 0.62);
    p.rotate(45);
    p.setPen(QPen(QColor(0x80, 0x50, 0x10), 1));
    p.setBrush(QColor(0xf2, 0xb8, 0x30));
    p.drawRect(QRectF(-3, -14, 6, 20));
    p.setBrush(QColor(0xf0, 0xd8, 0xb0));
    p.drawPolygon(QPolygonF({QPointF(-3, 6), QPointF(3, 6), QPointF(0, 12)}));
    p.restore();
  } else if (kind == "Delete") {
    sheet(p, page);
    p.setPen(QPen(QColor(0xd0, 0x30, 0x28), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.width() * 0.52, r.height() * 0.52), QPointF(r.width() * 0.9, r.height() * 0.9));
    p.drawLine(QPointF(r.width() * 0.9, r.height() * 0.52), QPointF(r.width() * 0.52, r.height() * 0.9));
  } else if (kind == "Backup" || kind == "Restore") {
    disc(p, QPointF(r.width() * 0.42, r.height() * 0.56), r.width() * 0.38);
    // The arrow's direction is what separates the two: down towards the disc for Backup, up and
    // away for Restore.
    const bool in = kind == "Backup";
    const QPointF top(r.width() * 0.76, r.height() * 0.08);
    const QPointF bottom(r.width() * 0.76, r.height() * 0.5);
    arrow(p, in ? top : bottom, in ? bottom : top,
          in ? QColor(0xe0, 0x6a, 0x10) : QColor(0x2e, 0x8f, 0x4f));
  } else if (kind == "Record") {
    p.setPen(QPen(QColor(0x60, 0x70, 0x88), 1.2));
    // The board, the sheet and the clip are drawn in this order so that the clip lies over the top
    // of the sheet. sheet changes the pen, so the clip is outlined in the colour of the ruled
    // lines.
    p.setBrush(QColor(0xb0, 0x88, 0x50));
    p.drawRoundedRect(QRectF(r.width() * 0.14, r.height() * 0.1, r.width() * 0.72, r.height() * 0.84), 3, 3);
    sheet(p, QRectF(r.width() * 0.22, r.height() * 0.18, r.width() * 0.56, r.height() * 0.7));
    p.setBrush(QColor(0x90, 0x98, 0xa8));
    p.drawRoundedRect(QRectF(r.width() * 0.36, r.height() * 0.04, r.width() * 0.28, r.height() * 0.12), 2, 2);
  } else if (kind == "Exit") {
    p.setPen(QPen(QColor(0x5a, 0x40, 0x28), 1.2));
    p.setBrush(QColor(0xa8, 0x78, 0x48));
    p.drawRect(QRectF(r.width() * 0.18, r.height() * 0.08, r.width() * 0.46, r.height() * 0.84));
    p.setBrush(QColor(0xf2, 0xd0, 0x60));
    p.drawEllipse(QPointF(r.width() * 0.54, r.height() * 0.52), 1.8, 1.8);
    // The arrow starts inside the door and ends beyond its right edge, so it has to be drawn last.
    arrow(p, QPointF(r.width() * 0.5, r.height() * 0.5), QPointF(r.width() * 0.94, r.height() * 0.5),
          QColor(0xd0, 0x30, 0x28));
  }
}

/// The question mark shown for a project item whose source is missing.
void questionMark(QPainter& p, const QSize& s) {
  const QRectF r(1, 1, s.width() - 2, s.height() - 2);
  p.setPen(QPen(kNavy, 1));
  p.setBrush(QColor(0xff, 0xf2, 0xb0));
  p.drawEllipse(r);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  // A size in pixels keeps the glyph independent of the screen's resolution. For 16 pixels it is
  // 12.8, cut to 12, inside a circle 14 wide.
  font.setPixelSize(static_cast<int>(s.height() * 0.8));
  p.setFont(font);
  p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

// Builds a mono 16-bit PCM WAV file in memory and writes it in one go. An existing file is
// replaced; a failed open or a short write gives false.
bool writeChime(const QString& path) {
  constexpr int kRate = 22050;
  constexpr double kSeconds = 1.1;
  // 22050 * 1.1 gives 24255 frames, which at two bytes each make 48510 bytes of samples.
  const int frames = static_cast<int>(kRate * kSeconds);
  QByteArray samples(frames * 2, '\0');
  // Each pair is a start in seconds and a pitch in hertz. The second note enters while the first
  // still rings at about a third of its strength, so the two overlap.
  const double notes[][2] = {{0.0, 880.0}, {0.28, 1318.5}};
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double value = 0;
    for (const auto& note : notes) {
      if (t < note[0]) continue;
      const double since = t - note[0];
      // The second factor rises from 0 to 1 within 5 ms, which avoids a click at the start of the
      // note; the first lets it die away, to about 37 percent after a quarter of a second.
      const double envelope = std::exp(-since * 4.0) * std::min(1.0, since * 200.0);
      value += envelope * (std::sin(2 * M_PI * note[1] * since) +
                           0.3 * std::sin(2 * M_PI * 2 * note[1] * since));
    }
    // One note reaches at most 1.3, and both together stay below 15600 after scaling, so the
    // limits matter only if notes are added or made louder. They must come before the cast, since
    // a value outside the 16-bit range has no defined conversion.
    const auto sample = static_cast<qint16>(std::clamp(value * 9000.0, -32767.0, 32767.0));
    qToLittleEndian(sample, samples.data() + 2 * i);
  }
  QByteArray wav("RIFF");
  auto append32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
  auto append16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
  // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8
  // for the data header and the samples. Here that is 48546 in a file of 48554 bytes.
  append32(36 + samples.size());
  wav.append("WAVEfmt ");
  // The format chunk's 16 bytes, in fixed order: PCM, one channel, frames per second, bytes per
  // second (44100), bytes per frame and bits per sample. A change of rate, channels or sample
  // width must be carried through all of them.
  append32(16);
  append16(1);
  append16(1);
  append32(kRate);
  append32(kRate * 2);
  append16(2);
  append16(16);
  wav.append("data");
  append32(samples.size());
  wav.append(samples);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(wav) == wav.size();
}

}  // namespace

int main(int argc, char** argv) {
  // Must exist before questionMark draws text, because Qt's fonts need it. It also removes Qt's
  // own options from argc, so the count below sees only the tool's arguments.
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_resources <Bin folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // The result is not looked at: if the folder cannot be made, the saves below fail and set the
  // exit code.
  QDir().mkpath(folder);
  // `&=` still evaluates its right side after a failure, so one picture that fails does not keep
  // the others from being written.
  bool ok = true;
  const std::pair<const char*, QColor> balls[] = {{"Gray.png", QColor(0x9a, 0x9e, 0xa6)},
                                                  {"Green.png", QColor(0x2e, 0xb8, 0x4a)},
                                                  {"Yellow.png", QColor(0xf2, 0xc2, 0x1a)},
                                                  {"Red.png", QColor(0xd8, 0x32, 0x2a)}};
  for (const auto& [name, colour] : balls)
    ok &= save(folder, name, {32, 32}, [&](QPainter& p, const QSize& s) { ball(p, s, colour); });

  ok &= save(folder, "Title.png", {1920, 53}, [](QPainter& p, const QSize& s) {
    // White up to 45 percent, pixel 864 of 1920, then a fade to kSky, with a blue line over the
    // bottom three rows.
    QLinearGradient band(0, 0, s.width(), 0);
    band.setColorAt(0, Qt::white);
    band.setColorAt(0.45, Qt::white);
    band.setColorAt(1, kSky);
    p.fillRect(QRect(QPoint(0, 0), s), band);
    p.fillRect(QRect(0, s.height() - 3, s.width(), 3), kBlue);
  });
  ok &= save(folder, "Device.png", {96, 96},
             [](QPainter& p, const QSize& s) { loader(p, QRectF(QPointF(0, 0), s)); });
  // The same drawing at alpha 40 of 255, about 16 percent, gives a faint, larger version. Where
  // its parts overlap, the lower ones show through.
  ok &= save(folder, "Device2.png", {180, 180},
             [](QPainter& p, const QSize& s) { loader(p, QRectF(QPointF(0, 0), s), 40); });
  // Each text selects a branch of paneIcon and names the file, for example Pane_STAR.png.
  for (const char* kind : {"EXPLORERBAR", "BURNDATA", "COPYDISC", "GRABIMAGE", "BURNIMAGE",
                           "ERASER", "TEST", "STAR", "CDWritter", "CDGrabber"})
    ok &= save(folder, QStringLiteral("Pane_%1.png").arg(QLatin1String(kind)), {48, 48},
               [kind](QPainter& p, const QSize& s) { paneIcon(p, s, QLatin1String(kind)); });
  for (const char* kind : {"New", "Edit", "Delete", "Backup", "Restore", "Record", "Exit"})
    ok &= save(folder, QStringLiteral("Tool_%1.png").arg(QLatin1String(kind)), {32, 32},
               [kind](QPainter& p, const QSize& s) { toolIcon(p, s, QLatin1String(kind)); });
  ok &= save(folder, "QMark.png", {16, 16}, questionMark);
  // A radius of 22.08 around (24, 24) leaves just under 2 pixels for the outline.
  ok &= save(folder, "Disc.png", {48, 48}, [](QPainter& p, const QSize& s) {
    disc(p, QRectF(QPointF(0, 0), s).center(), s.width() * 0.46);
  });
  ok &= writeChime(QDir(folder).filePath(QStringLiteral("CHIMES.WAV")));
  return ok ? 0 : 1;
}
