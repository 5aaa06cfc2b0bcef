#include "promo/Share.h"

namespace grostan {

void TShareScreen::ReadPromoFile() {
    // The description reader is not built yet: behave as with no description file.
    FEnabled = false;
}

}  // namespace grostan
