/*
 * Rasterises small shop pictures of the weapons on the CPU and packs them with price and unlock
 * level into one shared catalogue. The weapons function builds the template models under a
 * temporary object, passes each to draw, copies the pixels into a sprite and then destroys the
 * models. Inside draw, collect first flattens the object tree into coloured triangles; these are
 * turned, measured, scaled to fit and filled pixel by pixel against a depth buffer. The models
 * must therefore live until the last draw has returned.
 */
#include "content/ui/WeaponCatalogue.h"

#include "content/fighter/WeaponModels.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace ka::content {
namespace {

struct Offer {
    WeaponName weapon;
    int price;
    int levelUnlock;
};

// The stick is free; the others cost a few matches' gold and wait for a few levels.
constexpr std::array<Offer, 3> kOffers{
    {{WeaponName::Hockey, 0, 1}, {WeaponName::Sword, 300, 3}, {WeaponName::Mace, 600, 6}}};

struct Triangle {
    std::array<engine::Vec3, 3> corners;
    engine::Color color;
};

// Every triangle drawn under `object`, in its model space, with its material's colour.
void collect(const engine::GameObject& object, const engine::Mat4& toModel, std::vector<Triangle>& out) {
    // Going to world space and back through the model's inverse leaves placement relative to the
    // model's root, so where the model stands in the scene does not affect the picture.
    const engine::Mat4 here = toModel * object.transform().localToWorld();
    if (const engine::MeshRenderer* renderer = object.getComponent<engine::MeshRenderer>()) {
        const auto& mesh = renderer->sharedMesh();
        const auto& materials = renderer->sharedMaterials();
        if (mesh != nullptr && !materials.empty()) {
            std::vector<engine::Mesh::SubMesh> parts = mesh->submeshes();
            if (parts.empty()) {
                // A mesh without submeshes is treated as one part that spans its whole index
                // buffer.
                parts.push_back({0, static_cast<std::uint32_t>(mesh->indices().size())});
            }
            for (std::size_t p = 0; p < parts.size(); ++p) {
                // Parts beyond the last material reuse it: with three parts and two materials, the
                // third part takes the second material.
                const engine::Color color = materials[std::min(p, materials.size() - 1)]->baseColor;
                // Indices left over after the last full triple are ignored: a part with 7 indices
                // gives two triangles.
                for (std::uint32_t i = parts[p].firstIndex; i + 2 < parts[p].firstIndex + parts[p].indexCount;
                     i += 3) {
                    Triangle triangle{{}, color};
                    for (int c = 0; c < 3; ++c) {
                        const engine::Vec3 local = mesh->vertices()[mesh->indices()[i + c]].position;
                        triangle.corners[c] = engine::Vec3(here * engine::Vec4(local, 1.0f));
                    }
                    out.push_back(triangle);
                }
            }
        }
    }
    for (int i = 0; i < object.transform().childCount(); ++i) {
        collect(object.transform().child(i)->gameObject(), toModel, out);
    }
}

} // namespace

engine::Bitmap WeaponCatalogue::draw(const engine::GameObject& model) {
    std::vector<Triangle> triangles;
    collect(model, glm::inverse(model.transform().localToWorld()), triangles);
    engine::Bitmap picture(kSize, kSize);
    if (triangles.empty()) {
        return picture;
    }
    // The weapon's length (+Y) from bottom left to top right.
    const float turn = -0.785398f;
    // At minus 45 degrees both components of a turned (0, 1) come out near 0.707, which points up
    // and to the right.
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    auto view = [&](const engine::Vec3& p) {
        return engine::Vec3(c * p.x - s * p.y, s * p.x + c * p.y, p.z);
    };
    engine::Vec3 low(std::numeric_limits<float>::max());
    // The start must be lowest(), the most negative float; min() is the smallest positive one and
    // would spoil bounds that lie below zero.
    engine::Vec3 high(std::numeric_limits<float>::lowest());
    for (Triangle& triangle : triangles) {
        for (engine::Vec3& corner : triangle.corners) {
            // The turned corner replaces the original, so the bounds, normals and depths below all
            // share the same view space and the light stays fixed relative to the picture.
            corner = view(corner);
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
    }
    const float span = std::max(high.x - low.x, high.y - low.y);
    // The longer side fills 116 of the 128 pixels, leaving 6 at each end; a span of 2 units gives
    // 58 pixels per unit. The lower limit avoids dividing by zero when there is no extent in x or
    // y.
    const float scale = (kSize - 12) / std::max(span, 1e-4f);
    const engine::Vec3 centre = (low + high) * 0.5f;
    std::vector<float> depth(static_cast<std::size_t>(kSize * kSize), std::numeric_limits<float>::lowest());
    const engine::Vec3 light = glm::normalize(engine::Vec3(-0.5f, 0.6f, 0.8f));
    for (const Triangle& triangle : triangles) {
        std::array<engine::Vec3, 3> p;
        for (int k = 0; k < 3; ++k) {
            const engine::Vec3 q = triangle.corners[k] - centre;
            // Rows count downwards while y points up, hence the subtraction. Depth stays unscaled
            // because it is only compared.
            p[k] = engine::Vec3(kSize * 0.5f + q.x * scale, kSize * 0.5f - q.y * scale, q.z);
        }
        const engine::Vec3 normal =
            glm::cross(triangle.corners[1] - triangle.corners[0], triangle.corners[2] - triangle.corners[0]);
        const float length = glm::length(normal);
        // The absolute value lights a face equally whichever way its corners wind. A triangle with
        // no area has no direction and counts as fully lit.
        const float lit = length > 0.0f ? std::abs(glm::dot(normal / length, light)) : 1.0f;
        const engine::Color shaded(engine::Vec3(triangle.color) * (0.45f + 0.55f * lit), 1.0f);
        const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        // Twice the signed area in pixels; a triangle seen edge-on covers nothing and would make
        // the divisions below blow up.
        if (std::abs(area) < 1e-6f) {
            continue;
        }
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
        const int x1 = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        const int y1 = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f;
                const float py = y + 0.5f;
                // Barycentric weights of the pixel centre. Dividing by the signed area makes them
                // positive inside the triangle for either winding, so back faces are drawn too.
                const float w0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) / area;
                const float w1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) {
                    continue;
                }
                const float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
                float& nearest = depth[static_cast<std::size_t>(y * kSize + x)];
                // Larger z is nearer to the viewer. On equal depth the triangle drawn first keeps
                // the pixel.
                if (z > nearest) {
                    nearest = z;
                    picture.setPixel(x, y, shaded);
                }
            }
        }
    }
    return picture;
}

SkinItemInfoRef WeaponCatalogue::weapons() {
    // The static initialiser runs once, so later calls return the same catalogue without building
    // models again.
    static const SkinItemInfoRef shared = [] {
        auto catalogue = std::make_shared<SkinItemInfo>();
        engine::GameObject* workshop = engine::GameObject::create("WeaponPictures");
        const WeaponTemplates templates = buildWeaponTemplates(&workshop->transform());
        for (const Offer& offer : kOffers) {
            SkinBase entry;
            entry.WeaponName = offer.weapon;
            entry.Price = offer.price;
            entry.LevelUnlock = offer.levelUnlock;
            // The enumerator's value is the index into the templates, so the two orders must
            // agree. A weapon without a model still gets an entry, with an undrawn picture.
            const engine::GameObject* model = templates.weapons[static_cast<std::size_t>(offer.weapon)].model;
            const engine::Bitmap picture = model != nullptr ? draw(*model) : engine::Bitmap(kSize, kSize);
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = "Weapon_" + std::string(toString(offer.weapon));
            sprite->width = picture.width();
            sprite->height = picture.height();
            sprite->rgba = picture.bytes();
            entry.Image = std::move(sprite);
            catalogue->Skins.push_back(std::move(entry));
        }
        engine::GameObject::destroy(workshop);
        return SkinItemInfoRef(std::move(catalogue));
    }();
    return shared;
}

} // namespace ka::content
