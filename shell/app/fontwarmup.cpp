#include "fontwarmup.h"

#include <QFontDatabase>

FontWarmup::FontWarmup()
    : m_thread([] {
          // Listing the families loads the whole database: the font configuration and every
          // installed font. Nothing else is made here: font engines are kept per thread, so
          // the ones the scene needs are made by the scene.
          const QFontDatabase fonts;
          (void)fonts.families();
      })
{
}

FontWarmup::~FontWarmup()
{
    if (m_thread.joinable())
        m_thread.join();
}
