// Colour resolution for the plot options.
#include "model/plot_settings.h"

namespace nmv {

int32_t ResolveColour(int32_t colour) {
  if (colour >= 0) return colour & 0x00FFFFFF;
  // The only system colour the dialog ever holds is the button face.
  return kButtonFaceRgb;
}

}  // namespace nmv
