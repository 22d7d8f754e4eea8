// People and the panels that show them: Orla, the guide girl of the tutorial; the portraits of
// the dialogue boxes (the heroes as busts, the bosses as the monsters the battle shows); and the
// enemy and boss information panels with their names and skill icons.

#include <cmath>

#include "assets.h"
#include "palette.h"

namespace artgen {
namespace {

// Plain decimal without padding, so model 1 becomes figure_1.png and not figure_01.png.
std::string n(int v) {
    return std::to_string(v);
}
// Converting before the division keeps the half of an odd size: f(45) / 2 is 22.5, where 45 / 2 in
// int gives 22.
float f(int v) {
    return static_cast<float>(v);
}

// Long adds a block of hair behind the head and shares the fringe with Short. Bald drops both, yet
// the person's hair colour still paints the brows and a beard.
enum class Hair { Long, Short, Bald };
enum class Headwear { None, Hood, Crown, HornedHelm, Circlet };

// personOf fills this by position, so the order of the members matters: a row that gives a trim
// must also spell out the beard before it. Members left off the end keep the defaults written
// here.
struct Person {
    Colour skin, hair, clothes;
    Hair hairStyle = Hair::Short;
    Headwear headwear = Headwear::None;
    bool beard = false;
    Colour trim = kGold;  // clasp, crown or circlet
};

// The heroes by portrait number (the bosses use their battle pictures instead).
Person personOf(int figure) {
    // addPortraitArt asks for 20 to 25. Number 25 has no case of its own, so it gets the default,
    // as would any other number not listed.
    switch (figure) {
        case 20:  // Orla: auburn hair, green hooded cloak with a leaf clasp
            return {rgb(255, 222, 196), rgb(170, 80, 40), rgb(60, 140, 80), Hair::Long, Headwear::Hood, false,
                    rgb(150, 220, 90)};
        case 21:  // Brother Tam: a brown-robed monk
            return {rgb(235, 190, 150), rgb(90, 60, 40), rgb(130, 90, 50), Hair::Bald, Headwear::None, true};
        case 22:  // Queen Maud: grey hair and a crown
            return {rgb(250, 215, 190), rgb(200, 200, 210), rgb(120, 40, 120), Hair::Long, Headwear::Crown};
        case 23:  // Wenna: a young archer with red hair
            return {rgb(255, 225, 200), rgb(220, 90, 40),  rgb(70, 110, 170),
                    Hair::Short,        Headwear::Circlet, false,
                    rgb(200, 200, 210)};
        case 24:  // a raider in a horned helmet
            return {rgb(220, 170, 130), rgb(120, 70, 30),     rgb(110, 60, 50),
                    Hair::Short,        Headwear::HornedHelm, true};
        default:  // an acolyte in a dark hood
            return {rgb(230, 200, 180), rgb(40, 40, 50), rgb(60, 50, 80),  Hair::Short,
                    Headwear::Hood,     false,           rgb(170, 90, 210)};
    }
}

// A bust of width x height on a clear picture: shoulders at the bottom, the face above.
Canvas bust(const Person& p, int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height), m = w / 2;
    // At 180 x 240 the head's centre is at y = 96, at 180 x 220 at y = 88; the radius comes from
    // the width and is 43.2 in both. The features below are placed in multiples of headR around
    // (m, headY).
    const float headY = h * 0.4f, headR = w * 0.24f;
    const Colour outline = rgb(60, 36, 30);
    // Hair behind the head, then the shoulders.
    if (p.hairStyle == Hair::Long)
        c.fill(shape::grow(shape::box(m, headY + headR * 0.6f, headR * 1.15f, headR * 1.3f, headR), 0.f),
               p.hair);
    // Centred at 0.98 of the height, so the lower half falls past the edge and the upper curve
    // shows. At height 240 the centre is 235.2 and the top 172.8.
    const Sdf shoulders = shape::ellipse(m, h * 0.98f, w * 0.46f, h * 0.26f);
    // The shape grown by 2.5 is filled dark first, and the true shape over it leaves a rim 2.5
    // pixels wide. In the other order the dark fill would bury the colour.
    c.fill(shape::grow(shoulders, 2.5f), outline);
    c.fill(shoulders, paint::vertical(lighter(p.clothes, 0.2f), darker(p.clothes, 0.2f), h * 0.75f, h));
    // The hood goes on before the neck, face and fringe, so that it frames them instead of
    // covering them. Its clasp waits for the switch at the end.
    if (p.headwear == Headwear::Hood) {
        const Sdf hood = shape::unite(shape::circle(m, headY - headR * 0.1f, headR * 1.32f),
                                      shape::box(m, headY + headR, headR * 1.3f, headR * 0.9f, headR * 0.4f));
        c.fill(shape::grow(hood, 2.5f), outline);
        c.fill(hood,
               paint::vertical(lighter(p.clothes, 0.15f), darker(p.clothes, 0.25f), headY - headR, h * 0.8f));
    }
    // The neck spans 0.65 to 1.45 headR below the head's centre. The face is painted next and
    // reaches down to 1.1, hiding the neck's upper end.
    c.fill(shape::box(m, headY + headR * 1.05f, headR * 0.32f, headR * 0.4f), darker(p.skin, 0.1f));
    // The face.
    const Sdf head = shape::ellipse(m, headY, headR, headR * 1.1f);
    c.fill(shape::grow(head, 2.5f), outline);
    c.fill(head, paint::radial(m - headR * 0.3f, headY - headR * 0.3f, headR * 1.6f, lighter(p.skin, 0.1f),
                               darker(p.skin, 0.08f)));
    if (p.hairStyle != Hair::Bald) {
        // The box cuts the hair ellipse off 0.28 headR above the head's centre. The eyes reach up
        // to 0.12, so the fringe stays clear of them.
        const Sdf fringe = shape::overlap(shape::ellipse(m, headY - headR * 0.2f, headR * 1.08f, headR),
                                          shape::box(m, headY - headR * 0.9f, headR * 1.2f, headR * 0.62f));
        c.fill(shape::grow(fringe, 1.5f), outline);
        c.fill(fringe, p.hair);
    }
    if (p.beard) {
        // The overlap leaves hair from 0.38 to 1.25 headR below the centre. The smile lies in that
        // range, so it must be painted after the beard.
        const Sdf beard =
            shape::overlap(shape::ellipse(m, headY + headR * 0.5f, headR * 0.95f, headR * 0.75f),
                           shape::box(m, headY + headR * 0.9f, headR, headR * 0.52f));
        c.fill(beard, p.hair);
    }
    for (const float side : {-1.f, 1.f}) {
        const float ex = m + side * headR * 0.38f, ey = headY + headR * 0.05f;
        c.fill(shape::ellipse(ex, ey, headR * 0.12f, headR * 0.17f), rgb(50, 36, 40));
        // The glint is shifted the same way in both eyes, not mirrored by side, so that the light
        // seems to come from one place.
        c.fill(shape::circle(ex + headR * 0.04f, ey - headR * 0.06f, headR * 0.05f), kWhite);
        c.fill(shape::segment({ex - headR * 0.14f, ey - headR * 0.3f},
                              {ex + headR * 0.14f, ey - headR * 0.33f}, headR * 0.035f),
               darker(p.hair, 0.3f));
        // The cheeks are painted after the beard and would tint its upper edge, so a bearded face
        // goes without them.
        if (!p.beard) c.fill(shape::circle(ex, ey + headR * 0.34f, headR * 0.12f), rgb(255, 140, 140, 0.35f));
    }
    // A thin ring of which the box keeps the lower part: the ring's bottom is at 0.6 headR, and
    // the box begins at 0.35.
    const Sdf smile =
        shape::overlap(shape::outline(shape::circle(m, headY + headR * 0.3f, headR * 0.3f), headR * 0.07f),
                       shape::box(m, headY + headR * 0.55f, headR * 0.4f, headR * 0.2f));
    c.fill(smile, rgb(150, 60, 60));
    // What they wear on their head.
    const Colour trim = p.trim;
    switch (p.headwear) {
        case Headwear::Crown: {
            // The middle peak rises to 1.55 headR above the head's centre. With a 180 x 220
            // picture that is y = 21, so the crown still fits; a higher head or a larger radius
            // can push it out.
            const float top = headY - headR * 1.05f;
            const Sdf crown = shape::polygon({{m - headR * 0.7f, top + headR * 0.25f},
                                              {m - headR * 0.75f, top - headR * 0.35f},
                                              {m - headR * 0.35f, top - headR * 0.05f},
                                              {m, top - headR * 0.5f},
                                              {m + headR * 0.35f, top - headR * 0.05f},
                                              {m + headR * 0.75f, top - headR * 0.35f},
                                              {m + headR * 0.7f, top + headR * 0.25f}});
            c.fill(shape::grow(crown, 2.f), rgb(110, 70, 0));
            c.fill(crown, paint::vertical(rgb(255, 240, 150), trim, top - headR * 0.5f, top + headR * 0.25f));
            c.fill(shape::circle(m, top, headR * 0.09f), rgb(220, 40, 60));
            break;
        }
        case Headwear::HornedHelm: {
            const Sdf helm =
                shape::overlap(shape::circle(m, headY - headR * 0.15f, headR * 1.08f),
                               shape::box(m, headY - headR * 0.75f, headR * 1.2f, headR * 0.55f));
            for (const float side : {-1.f, 1.f}) {
                // The horns come before the helm because their two root corners lie inside its
                // dome, which then hides the joint.
                const Sdf horn = shape::polygon({{m + side * headR * 0.8f, headY - headR * 0.6f},
                                                 {m + side * headR * 1.45f, headY - headR * 1.5f},
                                                 {m + side * headR * 1.05f, headY - headR * 0.35f}});
                c.fill(shape::grow(horn, 1.5f), rgb(60, 50, 40));
                c.fill(horn, rgb(240, 230, 200));
            }
            c.fill(shape::grow(helm, 2.f), rgb(40, 40, 50));
            c.fill(helm,
                   paint::vertical(rgb(200, 205, 215), rgb(120, 125, 140), headY - headR * 1.2f, headY));
            break;
        }
        case Headwear::Circlet:
            c.fill(shape::box(m, headY - headR * 0.62f, headR * 1.02f, headR * 0.07f, headR * 0.05f), trim);
            c.fill(shape::circle(m, headY - headR * 0.62f, headR * 0.1f), rgb(120, 200, 255));
            break;
        case Headwear::Hood: {
            // The clasp of the cloak under the chin.
            const float cy = headY + headR * 1.45f;
            c.fill(shape::polygon(shape::starPoints(m, cy, headR * 0.22f, headR * 0.1f, 5, 0.f)), trim);
            break;
        }
        case Headwear::None:
            break;
    }
    return c;
}

// A boss speaking: its battle picture, standing on the bottom edge of a bust-sized picture.
Canvas bossBust(int model, int width, int height) {
    Canvas c(width, height);
    // Scaled to the full width, then set down by its own height: a body 180 high in a picture of
    // 220 starts at y = 40, leaving the gap above it.
    const Canvas body = shrinkTo(paintBoss(model), width);
    c.draw(body, 0, height - body.height());
    return c;
}

// Two nested boxes make the gold rim. The inset grows from 1 to 5 and the corner radius shrinks by
// the same 4, which keeps the rim even round the corners.
Canvas infoPanel(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    c.fill(shape::box(w / 2, h / 2, w / 2 - 1.f, h / 2 - 1.f, 24.f), rgb(200, 160, 70));
    c.fill(shape::box(w / 2, h / 2, w / 2 - 5.f, h / 2 - 5.f, 20.f),
           paint::vertical(rgb(60, 48, 80, 0.96f), rgb(30, 24, 44, 0.96f), 5.f, h - 5.f));
    return c;
}

Canvas enemyInfoPicture(int kind) {
    Canvas c(200, 200);
    // Filled by the switch. Kinds 1 to 5 take the default, 6 and 7 share one picture, and the body
    // is made for 180 pixels so that an offset of 10 centres it in 200.
    Canvas body;
    switch (kind) {
        case 6:
        case 7:
            body = paintHostage(180);
            break;
        case 8:
            body = paintCage(180);
            break;
        case 9:
            body = paintStorehouse(180);
            break;
        case 10:
            body = paintBarricade(180);
            break;
        default:
            body = paintMonster(kind, 180);
            break;
    }
    c.fill(shape::circle(100.f, 100.f, 96.f),
           paint::radial(100.f, 90.f, 96.f, rgb(255, 255, 255, 0.25f), rgb(255, 255, 255, 0.f)));
    c.draw(body, 10, 10);
    return c;
}

Canvas namePlate(const std::string& text, int width, int height) {
    Canvas plate = buttonFace(width, height, rgb(120, 40, 60));
    plate.text(text, f(height) * 0.5f, f(width) / 2, f(height) / 2 - 1.f, rgb(255, 230, 150), rgb(60, 10, 20),
               2);
    return plate;
}

// Enemy skills: 1 iron slam, 2 piercing palm, 3 kindling, 4 poison spit, 5 frost touch,
// 6 stone gaze, 7 shackle, 8 doom mark.
Canvas skillIcon(int skill, int size) {
    // Skills count from 1 and the table from 0. The skill must be at least 1, since 0 would give
    // the index -1; 9 would take the first colour but the default mark.
    static const Colour colours[8] = {rgb(130, 140, 155), rgb(200, 120, 60), rgb(230, 90, 30),
                                      rgb(120, 180, 60),  rgb(90, 170, 230), rgb(150, 140, 130),
                                      rgb(100, 104, 120), rgb(150, 60, 170)};
    Canvas c = paintRoundIcon(size, colours[(skill - 1) % 8]);
    const float s = f(size), m = s / 2;
    switch (skill) {
        case 1:  // a hammer
            c.fill(shape::box(m, m - s * 0.12f, s * 0.22f, s * 0.1f, 2.f), kWhite);
            c.fill(shape::box(m, m + s * 0.12f, s * 0.05f, s * 0.2f, 1.f), kWhite);
            break;
        case 2:  // an open palm pushing down
            c.fill(shape::box(m, m + s * 0.06f, s * 0.16f, s * 0.14f, s * 0.06f), kWhite);
            // Finger centres run from -0.12 to 0.12 of the size in steps of 0.08. Each finger is
            // 0.06 wide, so a gap of 0.02 keeps them apart.
            for (int i = 0; i < 4; ++i)
                c.fill(shape::box(m - s * 0.12f + f(i) * s * 0.08f, m - s * 0.14f, s * 0.03f, s * 0.1f,
                                  s * 0.03f),
                       kWhite);
            break;
        case 3:  // a flame
            c.fill(shape::polygon({{m, s * 0.16f},
                                   {m + s * 0.2f, m},
                                   {m + s * 0.14f, s * 0.8f},
                                   {m - s * 0.14f, s * 0.8f},
                                   {m - s * 0.2f, m}}),
                   rgb(255, 230, 120));
            break;
        case 4:  // a drop
            c.fill(shape::unite(shape::circle(m, m + s * 0.08f, s * 0.18f),
                                shape::polygon({{m, s * 0.14f}, {m + s * 0.16f, m}, {m - s * 0.16f, m}})),
                   rgb(220, 255, 170));
            break;
        case 5:  // a snowflake
            // Three lines through the centre, 60 degrees apart, give the six arms; a fourth at 180
            // degrees would repeat the first.
            for (int i = 0; i < 3; ++i) {
                const float a = static_cast<float>(i * M_PI / 3.0);
                c.fill(shape::segment({m - std::cos(a) * s * 0.28f, m - std::sin(a) * s * 0.28f},
                                      {m + std::cos(a) * s * 0.28f, m + std::sin(a) * s * 0.28f}, s * 0.035f),
                       kWhite);
            }
            break;
        case 6:  // an eye
            c.fill(shape::ellipse(m, m, s * 0.3f, s * 0.16f), kWhite);
            c.fill(shape::circle(m, m, s * 0.1f), rgb(80, 70, 60));
            break;
        case 7:  // two chain links
            c.fill(shape::outline(shape::ellipse(m - s * 0.1f, m, s * 0.16f, s * 0.1f), s * 0.05f), kWhite);
            c.fill(shape::outline(shape::ellipse(m + s * 0.1f, m, s * 0.16f, s * 0.1f), s * 0.05f), kWhite);
            break;
        default:  // a skull-like mark
            c.fill(shape::circle(m, m - s * 0.04f, s * 0.2f), kWhite);
            c.fill(shape::box(m, m + s * 0.16f, s * 0.1f, s * 0.07f, 2.f), kWhite);
            // The sockets take the disc's own base colour, so they look like holes in the white.
            c.fill(shape::circle(m - s * 0.08f, m - s * 0.04f, s * 0.05f), colours[7]);
            c.fill(shape::circle(m + s * 0.08f, m - s * 0.04f, s * 0.05f), colours[7]);
            break;
    }
    return c;
}

}  // namespace

// Appends to the list and leaves what is already in it. The lambdas hold their loop number by
// value, so each paints its own picture even if it is called after the loop has moved on.
void addPortraitArt(std::vector<Asset>& out) {
    // Orla as the tutorial's guide, standing beside her speech bubble.
    out.push_back(picture("pellmoorUI/images/XiaoOrlavin.png", [] { return bust(personOf(20), 180, 240); }));

    // Dialogue portraits: bosses 1..14 by their model, heroes and others from 20 on.
    out.push_back(picture("export/dialog/drama_bg.png", [] {
        Canvas c(600, 200);
        c.fill(shape::box(300.f, 100.f, 299.f, 99.f, 26.f), rgb(200, 160, 70));
        c.fill(shape::box(300.f, 100.f, 294.f, 94.f, 22.f),
               paint::vertical(rgb(250, 240, 215, 0.97f), rgb(232, 216, 180, 0.97f), 6.f, 194.f));
        return c;
    }));
    // Bosses and people share the figure_ prefix, so the two number ranges must stay apart: a boss
    // 20 would take Orla's file name.
    for (int model = 1; model <= 14; ++model)
        out.push_back(picture("export/dialog/figure_" + n(model) + ".png",
                              [model] { return bossBust(model, 180, 220); }));
    for (int figure = 20; figure <= 25; ++figure)
        out.push_back(picture("export/dialog/figure_" + n(figure) + ".png",
                              [figure] { return bust(personOf(figure), 180, 220); }));

    // The enemy and boss panels.
    out.push_back(picture("enemyInfo/panel_bg.png", [] { return infoPanel(460, 300); }));
    for (int kind = 1; kind <= 10; ++kind)
        out.push_back(
            picture("enemyInfo/enemy_" + n(kind) + ".png", [kind] { return enemyInfoPicture(kind); }));
    for (int model = 1; model <= 14; ++model) {
        out.push_back(picture("enemyInfo/boss_" + n(model) + ".png",
                              [model] { return shrinkTo(paintBoss(model), 144); }));
        // The plate carries the model's number as its name, so model 7 reads "Boss 7".
        out.push_back(picture("enemyInfo/bossname_" + n(model) + ".png",
                              [model] { return namePlate("Boss " + n(model), 240, 44); }));
    }
    // Eight skills, matching the eight colours and the marks in skillIcon; a ninth needs an entry
    // in both.
    for (int skill = 1; skill <= 8; ++skill)
        out.push_back(
            picture("enemyInfo/skill_" + n(skill) + ".png", [skill] { return skillIcon(skill, 64); }));
}

}  // namespace artgen
