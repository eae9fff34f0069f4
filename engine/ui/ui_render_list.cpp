/*
 * Turns the registry's draw list into self-contained items for the renderer, which hold copies of
 * names, colours and geometry instead of pointers to graphics. Build takes each graphic in draw
 * order, drops it at the first test that shows nothing would be seen, and then fills in the image
 * or text details.
 */
#include "engine/ui/ui_render_list.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_registry.h"

namespace engine::ui {
namespace {

// The comparisons are strict, so rects that only share an edge do not overlap: one ending at x =
// 10 and one starting there fail 10 < 10.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

std::vector<UiRenderItem> UiRenderList::Build() {
    std::vector<UiRenderItem> out;
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    for (const UiDrawItem& d : UiRegistry::Current().CollectDrawList()) {
        const Graphic& g = *d.graphic;
        const Color& c = g.color();
        const Color& t = g.tint();
        // Alpha is the product of three factors: colour 0.8, tint 0.5 and groups 0.5 give 0.2. A
        // zero in any of them drops the graphic.
        const Color color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * d.state.group.alpha};
        if (color.a <= 0) continue;
        const RectTransform* rt = g.rectTransform();
        UiRenderItem item;
        item.rect = rt->screenRect();
        if (item.rect.width <= 0 || item.rect.height <= 0) continue;
        if (d.state.clipped && !Overlaps(item.rect, d.state.clip)) continue;
        if (!Overlaps(item.rect, screen)) continue;
        const auto corners = rt->GetWorldCorners();
        for (int i = 0; i < 4; ++i) item.corners[i] = Vector2(corners[i]);
        item.object = g.gameObject()->instanceId();
        item.name = g.gameObject()->name();
        item.sortingOrder = d.state.canvas ? d.state.canvas->sortingOrder() : 0;
        item.color = color;
        item.clipped = d.state.clipped;
        item.clip = d.state.clip;
        if (const auto* image = dynamic_cast<const Image*>(&g)) {
            item.kind = UiDrawKind::Image;
            item.sprite = image->sprite();
            item.imageType = image->type();
            item.fillMethod = image->fillMethod();
            item.fillOrigin = image->fillOrigin();
            item.fillClockwise = image->fillClockwise();
            item.fillAmount = image->fillAmount();
            item.keepProportions = image->keepProportions();
            item.shape = image->shape();
            // The border has its own colour, so it takes the tint and group fade but not the
            // graphic's own alpha, while the shadow below takes the full product. With own alpha
            // 0.5, tint alpha 1 and groups 0.8, the border is scaled by 0.8 and the shadow by 0.4.
            const float fade = t.a * d.state.group.alpha;
            Color& border = item.shape.borderColor;
            border = {border.r * t.r, border.g * t.g, border.b * t.b, border.a * fade};
            item.shape.shadowColor.a *= color.a;
            if (item.imageType == ImageType::Filled && item.fillAmount <= 0) continue;
        } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
            if (text->text().empty()) continue;
            item.kind = UiDrawKind::Text;
            item.text = text->text();
            item.font = text->font();
            // The absolute value keeps the size positive under a mirrored scale: size 20 at a y
            // scale of -1.5 gives 30.
            item.fontSize = static_cast<float>(text->resolvedFontSize()) * std::fabs(g.transform().lossyScale().y);
            item.fontStyle = text->fontStyle();
            item.face = text->face();
            item.alignment = text->alignment();
            item.lineSpacing = text->lineSpacing();
        } else {
            continue;  // a graphic kind the renderer does not know
        }
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace engine::ui
