/*
 * After the frame's updates, looks up the current page's title and writes the label only when the
 * text differs, so an unchanged caption is left alone.
 */
#include "promo/PagerCaption.h"

#include "platform/ui/Text.h"
#include "promo/MoreGamesPager.h"
#include "promo/PagerLoader.h"

namespace curbside {

void PagerCaption::LateUpdate() {
  if (!label) return;
  std::string title;
  if (pager && loader) {
    const int page = pager->_currentPage;
    const auto& titles = loader->SelectedGameTitle;
    if (page >= 0 && page < static_cast<int>(titles.size()))
      title = titles[static_cast<std::size_t>(page)];
  }
  if (label->text != title) label->text = title;
}

}  // namespace curbside
