#include "engine/render/cairo/blend_operator.h"

namespace engine {

cairo_operator_t cairoOperatorFor(BlendFunc blend) {
    using F = BlendFactor;
    struct Entry {
        F src, dst;
        cairo_operator_t op;
    };
    // Images and solid colours reach cairo premultiplied, so (src-alpha, x) and
    // (one, x) describe the same result for them.
    static constexpr Entry kTable[] = {
        {F::One, F::OneMinusSrcAlpha, CAIRO_OPERATOR_OVER},
        {F::SrcAlpha, F::OneMinusSrcAlpha, CAIRO_OPERATOR_OVER},
        {F::One, F::Zero, CAIRO_OPERATOR_SOURCE},
        {F::SrcAlpha, F::Zero, CAIRO_OPERATOR_SOURCE},
        {F::DstAlpha, F::Zero, CAIRO_OPERATOR_IN},
        {F::OneMinusDstAlpha, F::Zero, CAIRO_OPERATOR_OUT},
        {F::Zero, F::SrcAlpha, CAIRO_OPERATOR_DEST_IN},
        {F::Zero, F::OneMinusSrcAlpha, CAIRO_OPERATOR_DEST_OUT},
        {F::DstAlpha, F::OneMinusSrcAlpha, CAIRO_OPERATOR_ATOP},
        {F::OneMinusDstAlpha, F::One, CAIRO_OPERATOR_DEST_OVER},
        {F::OneMinusDstAlpha, F::OneMinusSrcAlpha, CAIRO_OPERATOR_XOR},
        {F::SrcAlpha, F::One, CAIRO_OPERATOR_ADD},
        {F::One, F::One, CAIRO_OPERATOR_ADD},
        {F::Zero, F::One, CAIRO_OPERATOR_DEST},
        {F::Zero, F::Zero, CAIRO_OPERATOR_CLEAR},
        // Nearest operators, not exact: multiply and screen also keep what
        // each side covers alone, which matches the GPU result where the
        // destination is opaque (the usual case).
        {F::DstColor, F::Zero, CAIRO_OPERATOR_MULTIPLY},
        {F::Zero, F::SrcColor, CAIRO_OPERATOR_MULTIPLY},
        {F::DstColor, F::OneMinusSrcAlpha, CAIRO_OPERATOR_MULTIPLY},
        {F::One, F::OneMinusSrcColor, CAIRO_OPERATOR_SCREEN},
        {F::OneMinusDstColor, F::One, CAIRO_OPERATOR_SCREEN},
    };
    for (const Entry& e : kTable)
        if (e.src == blend.src && e.dst == blend.dst) return e.op;
    // Anything else: the destination factor decides between adding and covering.
    return blend.dst == F::One ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER;
}

bool isUnboundedOperator(cairo_operator_t op) {
    switch (op) {
        case CAIRO_OPERATOR_CLEAR:
        case CAIRO_OPERATOR_SOURCE:
        case CAIRO_OPERATOR_IN:
        case CAIRO_OPERATOR_OUT:
        case CAIRO_OPERATOR_DEST_IN:
        case CAIRO_OPERATOR_DEST_ATOP:
            return true;
        default:
            return false;
    }
}

}  // namespace engine
