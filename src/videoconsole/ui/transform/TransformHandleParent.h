#pragma once

/** Implemented by the component that a transform editor's scale handles and floating bar are
    added to while the editor is shown (the window that holds the picture). They sit there, not
    in the editor, so that they keep their size on screen however the picture is scaled. The
    editor finds the nearest ancestor that implements this; without one its handles are never
    added anywhere. */
class TransformHandleParent
{
public:
    virtual ~TransformHandleParent() = default;
};
