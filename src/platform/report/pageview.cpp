/*
 * Shows one page of a document as a cached picture inside a scroll area. The setters change page,
 * zoom or dead space and then call relayout(), which derives the scroll ranges from pictureSize();
 * painting takes its image from pagePicture(), which renders again when page or scale differ from
 * the cached ones. Layout and rendering both use the scale of pixelsPerMm(), so the two agree.
 * Page number 0 stands for having nothing to show.
 */
#include "platform/report/pageview.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

#include "platform/report/render.h"

namespace report {

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

// The page number is zeroed first so that setCurrentPage(1) sees a change and emits its signals
// even if page 1 was showing before. Without pages it returns early, and the signals are sent from
// here instead.
void PageView::setDocument(std::shared_ptr<const Document> doc) {
    doc_ = std::move(doc);
    // Another document can have the same page number and scale, so the cache test alone would keep
    // the old picture.
    picture_ = QImage();
    picturePage_ = 0;
    page_ = 0;
    setCurrentPage(1);
    if (page_ == 0) {
        relayout();
        emit pageChanged(0);
        emit statusChanged(statusText());
    }
}

void PageView::setCurrentPage(int page) {
    const int n = pageCount();
    if (n == 0) return;
    page = std::clamp(page, 1, n);
    const bool changed = page != page_;
    page_ = page;
    relayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    if (changed) {
        emit pageChanged(page_);
        emit statusChanged(statusText());
    }
}

void PageView::setZoomMode(ZoomMode mode) {
    mode_ = mode;
    relayout();
    viewport()->update();
    emit zoomChanged(zoomPercent());
}

void PageView::setZoomPercent(double percent) {
    percent_ = std::clamp(percent, 5.0, 800.0);
    setZoomMode(ZoomMode::Percent);
}

void PageView::setDeadSpace(int pixels) {
    deadSpace_ = std::max(0, pixels);
    relayout();
    viewport()->update();
}

double PageView::pixelsPerMm() const {
    const double natural = logicalDpiX() / 25.4;
    if (!doc_ || page_ == 0 || mode_ == ZoomMode::Percent) return natural * percent_ / 100.0;
    const QSizeF mm = doc_->pages[static_cast<size_t>(page_ - 1)].size;
    // The floor of 10 keeps the scale above zero in a tiny window. With a viewport 800 wide, dead
    // space 30 and a page 200 mm wide, page width gives 740 / 200 = 3.7 pixels per mm.
    const double w = std::max(10, viewport()->width() - 2 * deadSpace_);
    const double h = std::max(10, viewport()->height() - 2 * deadSpace_);
    const double byWidth = w / mm.width();
    if (mode_ == ZoomMode::PageWidth) return byWidth;
    return std::min(byWidth, h / mm.height());
}

double PageView::zoomPercent() const { return pixelsPerMm() / (logicalDpiX() / 25.4) * 100.0; }

QSize PageView::pictureSize() const {
    if (!doc_ || page_ == 0) return {};
    const QSizeF mm = doc_->pages[static_cast<size_t>(page_ - 1)].size;
    const double s = pixelsPerMm();
    // The small subtraction absorbs rounding noise: 740.0000000001 stays 740 instead of becoming
    // 741, which would give a page fitted to the width a scroll range.
    return QSize(static_cast<int>(std::ceil(mm.width() * s - 1e-6)), static_cast<int>(std::ceil(mm.height() * s - 1e-6)));
}

const QImage& PageView::pagePicture() {
    if (!doc_ || page_ == 0) {
        picture_ = QImage();
        return picture_;
    }
    const double s = pixelsPerMm();
    if (picturePage_ != page_ || pictureScale_ != s || picture_.isNull()) {
        const double ratio = devicePixelRatioF();
        // Times 25.4 turns pixels per mm into pixels per inch; the ratio adds the device pixels of
        // a high-density screen.
        picture_ = pageImage(*doc_, page_ - 1, s * 25.4 * ratio);
        picture_.setDevicePixelRatio(ratio);
        picturePage_ = page_;
        pictureScale_ = s;
    }
    return picture_;
}

QString PageView::statusText() const {
    if (pageCount() == 0) return tr("Nenhuma página");
    return tr("Página %1 de %2").arg(page_).arg(pageCount());
}

void PageView::relayout() {
    const QSize pic = pictureSize();
    const QSize vp = viewport()->size();
    const int w = pic.width() + 2 * deadSpace_;
    const int h = pic.height() + 2 * deadSpace_;
    horizontalScrollBar()->setRange(0, std::max(0, w - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, h - vp.height()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    if (!doc_ || page_ == 0) return;
    const QImage& img = pagePicture();
    const QSize pic = pictureSize();
    const int vw = viewport()->width();
    int x = deadSpace_ - horizontalScrollBar()->value();
    if (pic.width() + 2 * deadSpace_ < vw) x = (vw - pic.width()) / 2;
    const int y = deadSpace_ - verticalScrollBar()->value();
    p.fillRect(QRect(x + 3, y + 3, pic.width(), pic.height()), QColor(0, 0, 0, 90));
    p.drawImage(QPoint(x, y), img);
    p.setPen(QColor(60, 60, 60));
    p.drawRect(QRect(x - 1, y - 1, pic.width() + 1, pic.height() + 1));
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void PageView::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace report
