#pragma once

#include <memory>

namespace morvane::editor {

class OpenDrawing;

// Where the open drawing is held and shown, for the controllers that open, change and
// close it: the editor's window.
class DrawingPlace {
  public:
    // The drawing open now, or none.
    virtual OpenDrawing* Drawing() = 0;
    // Shows the drawing in place of none: on the canvas, its bar, its undo steps and its
    // records followed.
    virtual void Hold(std::unique_ptr<OpenDrawing> drawing) = 0;
    // Takes the drawing, already closed by its session, off the window and forgets it.
    virtual void Drop() = 0;
    // After each change: the window follows the drawing and the command.
    virtual void Settle() = 0;

  protected:
    ~DrawingPlace() = default;
};

}  // namespace morvane::editor
