#include "editor/EditorOutline.h"

#include <QPolygonF>

#include <algorithm>
#include <vector>

namespace rw {

namespace {

// A closed outline as its corners, clockwise on the screen.
using Outline = std::vector<QPointF>;

// The subpaths of a path cut into straight edges the way a path union cuts them: each
// curve into equal steps of its parameter, more steps for a larger curve, at most 64.
// The window's region is the union of its three shapes rounded to whole pixels; built
// from the same edges it comes out the same to the pixel, for a fraction of the work of
// a general path union.
std::vector<Outline> Edges(const QPainterPath& path) {
    std::vector<Outline> outlines;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
            outlines.emplace_back();
        } else if (e.type == QPainterPath::CurveToElement) {
            Outline& o = outlines.back();
            const QPointF p[4] = {o.back(), e, path.elementAt(i + 1), path.elementAt(i + 2)};
            const auto [left, right] = std::minmax({p[0].x(), p[1].x(), p[2].x(), p[3].x()});
            const auto [top, bottom] = std::minmax({p[0].y(), p[1].y(), p[2].y(), p[3].y()});
            const int steps =
                std::max(3, int(std::min<float>(
                                64, float(std::max(right - left, bottom - top) * (2 * 3.14 / 6)))));
            const qreal step = qreal(1) / (steps - 1);
            for (int k = 1; k < steps - 1; ++k) {
                const qreal t = k * step, u = 1 - t;
                // De Casteljau's steps, in the order that keeps the points where a union
                // puts them.
                QPointF a = p[0] * u + p[1] * t, b = p[1] * u + p[2] * t, c = p[2] * u + p[3] * t;
                a = a * u + b * t;
                b = b * u + c * t;
                o.push_back(a * u + b * t);
            }
            o.push_back(p[3]);
            i += 2;
            continue;
        }
        outlines.back().emplace_back(e.x, e.y);
    }
    for (Outline& o : outlines)
        if (o.size() > 1 && o.front() == o.back()) o.pop_back();
    return outlines;
}

// Where the body's edge from its corner edge crosses an end's edge from its corner
// endEdge, at along (0 to 1) of the body's edge and endAlong of the end's; entering: the
// body goes into the end.
struct Crossing {
    int edge;
    qreal along;
    int endEdge;
    qreal endAlong;
    QPointF at;
    bool entering;
};

// An edge's bounding box.
struct Box {
    qreal left, right, top, bottom;
    Box(QPointF a, QPointF b)
        : left(std::min(a.x(), b.x())), right(std::max(a.x(), b.x())), top(std::min(a.y(), b.y())),
          bottom(std::max(a.y(), b.y())) {}
    bool Apart(const Box& o) const {
        return right < o.left || o.right < left || bottom < o.top || o.bottom < top;
    }
};

// The crossings of the body's outline with an end's, in the order the end's outline
// meets them.
std::vector<Crossing> Crossings(const Outline& body, const Outline& end) {
    std::vector<Crossing> found;
    const int n = int(body.size()), m = int(end.size());
    const QRectF whole = QPolygonF(QList<QPointF>(end.begin(), end.end())).boundingRect();
    const Box endBox(whole.topLeft(), whole.bottomRight());
    for (int i = 0; i < n; ++i) {
        const QPointF p1 = body[std::size_t(i)], p2 = body[std::size_t((i + 1) % n)];
        const Box box(p1, p2);
        if (box.Apart(endBox)) continue;
        const QPointF pd = p2 - p1;
        for (int j = 0; j < m; ++j) {
            const QPointF q1 = end[std::size_t(j)], q2 = end[std::size_t(j + 1 < m ? j + 1 : 0)];
            if (box.Apart(Box(q1, q2))) continue;
            const QPointF qd = q2 - q1;
            const qreal cross = pd.x() * qd.y() - pd.y() * qd.x();
            if (qFuzzyIsNull(cross)) continue;
            const qreal tp = (qd.y() * (q1.x() - p1.x()) - qd.x() * (q1.y() - p1.y())) / cross;
            const qreal tq = (pd.y() * (q1.x() - p1.x()) - pd.x() * (q1.y() - p1.y())) / cross;
            if (tp < 0 || tp > 1 || tq < 0 || tq > 1) continue;
            // Both outlines clockwise on the screen: the end's edge turns against the
            // body's where the body goes in.
            found.push_back({i, tp, j, tq, q1 + qd * tq, cross < 0});
        }
    }
    std::sort(found.begin(), found.end(), [](const Crossing& a, const Crossing& b) {
        return a.endEdge != b.endEdge ? a.endEdge < b.endEdge : a.endAlong < b.endAlong;
    });
    return found;
}

// The union of a body whose first corner lies outside every end, with ends whose
// outlines cross the body's in and out in turn: the body's outline, leaving it at each
// crossing into an end for the end's outline up to the end's next crossing. Empty when
// the shapes do not meet so.
QPolygonF Union(const Outline& body, const std::vector<Outline>& ends) {
    // Each end's crossings in the order its outline meets them; every crossing (end,
    // index) in the order the body's outline meets them, and each one's place there.
    std::vector<std::vector<Crossing>> byEnd;
    std::vector<std::pair<std::size_t, std::size_t>> onBody;
    for (const Outline& end : ends) {
        byEnd.push_back(Crossings(body, end));
        for (std::size_t j = 0; j < byEnd.back().size(); ++j)
            onBody.push_back({byEnd.size() - 1, j});
    }
    const auto crossing = [&](std::pair<std::size_t, std::size_t> c) -> const Crossing& {
        return byEnd[c.first][c.second];
    };
    std::sort(onBody.begin(), onBody.end(), [&](auto a, auto b) {
        const Crossing &ca = crossing(a), &cb = crossing(b);
        return ca.edge != cb.edge ? ca.edge < cb.edge : ca.along < cb.along;
    });
    std::vector<std::vector<std::size_t>> place(byEnd.size());
    for (std::size_t k = 0; k < byEnd.size(); ++k) place[k].resize(byEnd[k].size());
    for (std::size_t r = 0; r < onBody.size(); ++r) place[onBody[r].first][onBody[r].second] = r;

    QPolygonF outline;
    std::size_t next = 0;
    for (int i = 0; i < int(body.size()); ++i) {
        outline << body[std::size_t(i)];
        while (next < onBody.size() && crossing(onBody[next]).edge == i) {
            const auto [k, j] = onBody[next];
            const std::size_t o = (j + 1) % byEnd[k].size();
            const Crossing &in = byEnd[k][j], &out = byEnd[k][o];
            // Out of the end where the body's outline goes on, later on it.
            if (!in.entering || out.entering || place[k][o] <= next) return {};
            const Outline& end = ends[k];
            const int m = int(end.size());
            outline << in.at;
            if (out.endEdge != in.endEdge || out.endAlong < in.endAlong) {
                for (int e = (in.endEdge + 1) % m;; e = (e + 1) % m) {
                    outline << end[std::size_t(e)];
                    if (e == out.endEdge) break;
                }
            }
            outline << out.at;
            i = out.edge;
            next = place[k][o] + 1;
        }
    }
    outline << outline.first();
    return outline;
}

} // namespace

EditorShapes EditorShapesAt(int tx, int ty) {
    const auto px = [&](int left, int top, int right, int bottom) {
        return QRectF(left / tx, top / ty, right / tx - left / tx, bottom / ty - top / ty);
    };
    EditorShapes s;
    s.body.addRoundedRect(px(180, 0, 8490, 5040), 2850 / tx / 2.0, 795 / ty / 2.0);
    s.ends.addEllipse(px(0, 270, 570, 4770));
    s.ends.addEllipse(px(8100, 270, 8670, 4770));
    return s;
}

QRegion EditorOutline(int tx, int ty) {
    const EditorShapes s = EditorShapesAt(tx, ty);
    QPolygonF outline = Union(Edges(s.body).front(), Edges(s.ends));
    // Shapes that meet otherwise take the general union.
    if (outline.isEmpty()) outline = s.body.united(s.ends).toFillPolygon();
    return QRegion(outline.toPolygon());
}

} // namespace rw
