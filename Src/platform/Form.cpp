#include "platform/Form.h"

namespace platform {

namespace {

// Places the aligned controls within a client area of width x height.
void AlignWithin(const std::vector<TControl*>& controls, int32_t width, int32_t height) {
  int32_t bottom = height;
  for (TControl* c : controls) {
    if (c->Align != TAlign::alBottom) continue;
    bottom -= c->Height;
    c->SetBounds(0, bottom, width, c->Height);
  }
  for (TControl* c : controls) {
    if (c->Align == TAlign::alClient) c->SetBounds(0, 0, width, bottom);
  }
  for (TControl* c : controls) {
    if (auto* panel = dynamic_cast<TPanel*>(c)) AlignWithin(panel->Controls, c->Width, c->Height);
  }
}

}  // namespace

void TForm::AlignControls() { AlignWithin(Controls, ClientWidth, ClientHeight); }

}  // namespace platform
