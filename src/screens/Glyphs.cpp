#include "screens/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace dt::screens {

namespace {

constexpr int kSize = 16;

void drawArrow(QPainter& p, bool left, bool bar) {
  QPainterPath tri;
  const qreal tip = left ? 4 : 12;
  const qreal base = left ? 11 : 5;
  tri.moveTo(tip, 8);
  tri.lineTo(base, 3);
  tri.lineTo(base, 13);
  tri.closeSubpath();
  p.fillPath(tri, QColor(30, 60, 120));
  if (bar) {
    p.fillRect(QRectF(left ? 2 : 12, 3, 2, 10), QColor(30, 60, 120));
  }
}

void drawCross(QPainter& p, const QColor& colour) {
  p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(4, 4), QPointF(12, 12));
  p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

void drawCheck(QPainter& p, const QColor& colour) {
  p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
}

void drawProgram(QPainter& p) {
  p.setBrush(QColor(58, 110, 165));
  p.setPen(QPen(QColor(20, 50, 90), 1));
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
  p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Two arrows passing each other: data going out and coming back.
  p.drawLine(QPointF(4, 6), QPointF(11, 6));
  p.drawPolyline(QPolygonF({QPointF(9, 4), QPointF(11, 6), QPointF(9, 8)}));
  p.drawLine(QPointF(12, 10.5), QPointF(5, 10.5));
  p.drawPolyline(QPolygonF({QPointF(7, 8.5), QPointF(5, 10.5), QPointF(7, 12.5)}));
}

void drawConnect(QPainter& p) {
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(QColor(90, 160, 90));
  p.drawRect(QRectF(2.5, 3.5, 11, 7));
  p.drawLine(QPointF(8, 10.5), QPointF(8, 13.5));
  p.drawLine(QPointF(4, 13.5), QPointF(12, 13.5));
}

void drawEdit(QPainter& p) {
  p.setPen(QPen(QColor(120, 80, 20), 2.5, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(4, 12), QPointF(12, 4));
  p.setPen(QPen(QColor(40, 40, 40), 1.5));
  p.drawLine(QPointF(3, 13), QPointF(4.5, 11.5));
}

// The program's icon with a round mark in its lower right corner: the store's state.
void drawProgramMarked(QPainter& p, const QColor& mark) {
  drawProgram(p);
  p.setBrush(mark);
  p.setPen(QPen(Qt::white, 1));
  p.drawEllipse(QPointF(11.5, 11.5), 4, 4);
  p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(11.5, 9.2), QPointF(11.5, 11.8));
  p.drawPoint(QPointF(11.5, 13.8));
}

void draw(QPainter& p, Glyphs::Kind kind) {
  using K = Glyphs::Kind;
  const QColor green(0, 128, 0);
  const QColor red(200, 0, 0);
  switch (kind) {
    case K::Program:
      drawProgram(p);
      break;
    case K::ProgramWarning:
      drawProgramMarked(p, QColor(255, 140, 0));
      break;
    case K::ProgramLate:
      drawProgramMarked(p, QColor(220, 0, 0));
      break;
    case K::Cross:
      drawCross(p, red);
      break;
    case K::Check:
      drawCheck(p, green);
      break;
    case K::Connect:
      drawConnect(p);
      break;
    case K::First:
      drawArrow(p, true, true);
      break;
    case K::Prior:
      drawArrow(p, true, false);
      break;
    case K::Next:
      drawArrow(p, false, false);
      break;
    case K::Last:
      drawArrow(p, false, true);
      break;
    case K::Insert:
      p.fillRect(QRectF(7, 3, 2, 10), green);
      p.fillRect(QRectF(3, 7, 10, 2), green);
      break;
    case K::Delete:
      p.fillRect(QRectF(3, 7, 10, 2), red);
      break;
    case K::Edit:
      drawEdit(p);
      break;
    case K::Cancel:
      drawCross(p, QColor(150, 0, 0));
      break;
    case K::Post:
      drawCheck(p, QColor(0, 100, 0));
      break;
  }
}

}  // namespace

QIcon Glyphs::icon(Kind kind) {
  QIcon result;
  for (int scale : {1, 2}) {
    QPixmap pixmap(kSize * scale, kSize * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, kind);
    painter.end();
    result.addPixmap(pixmap);
  }
  return result;
}

}  // namespace dt::screens
