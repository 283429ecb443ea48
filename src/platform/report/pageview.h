#pragma once
// A page viewer for generated documents: one page at a time on a grey desk, with "dead
// space" around the page, zoomed to the page width, the whole page or a percentage.
// The preview window adds the buttons, page box and zoom list around it.
#include <QAbstractScrollArea>
#include <QImage>
#include <memory>

#include "platform/report/document.h"

namespace report {

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { PageWidth, WholePage, Percent };

    explicit PageView(QWidget* parent = nullptr);

    void setDocument(std::shared_ptr<const Document> doc);
    const Document* document() const { return doc_.get(); }
    int pageCount() const { return doc_ ? doc_->pageCount() : 0; }
    // 1-based; 0 when there is no page.
    int currentPage() const { return page_; }
    // Clamped to 1..pageCount(); the view scrolls to the page's top.
    void setCurrentPage(int page);
    void firstPage() { setCurrentPage(1); }
    void priorPage() { setCurrentPage(page_ - 1); }
    void nextPage() { setCurrentPage(page_ + 1); }
    void lastPage() { setCurrentPage(pageCount()); }

    ZoomMode zoomMode() const { return mode_; }
    void setZoomMode(ZoomMode mode);
    // Sets the Percent mode; 100 shows the page at its size on the screen.
    void setZoomPercent(double percent);
    // The zoom in effect, whatever the mode.
    double zoomPercent() const;

    int deadSpace() const { return deadSpace_; }
    void setDeadSpace(int pixels);

    // The picture of the current page as it is shown (rendered once per page and zoom).
    const QImage& pagePicture();
    QString statusText() const;

signals:
    void pageChanged(int page);
    void statusChanged(const QString& text);
    void zoomChanged(double percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerMm() const;  // on screen, in device-independent pixels
    QSize pictureSize() const;   // device-independent pixels
    void relayout();

    std::shared_ptr<const Document> doc_;
    int page_ = 0;
    ZoomMode mode_ = ZoomMode::PageWidth;
    double percent_ = 100;
    int deadSpace_ = 30;
    QImage picture_;
    int picturePage_ = 0;
    double pictureScale_ = 0;
};

}  // namespace report
