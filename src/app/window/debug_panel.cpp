/*
 * Builds two ImGui windows while the panel is shown: one with the frame figures and the scene as a
 * tree, one with the end of the log. The tree starts from the objects without a parent;
 * object_tree then recurses through children and hands each component's fields to field_tree,
 * which recurses through nested values. Everything is read afresh from the engine on each call,
 * and the panel itself keeps only whether it is shown.
 */
#include "app/window/debug_panel.h"

#include <imgui.h>

#include <string>

#include "platform/engine.h"
#include "platform/inspector.h"

namespace wh::window {

namespace {

// A plain field on one line; a list or a record as a node that opens on its entries or members.
void field_tree(const FieldView& field)
{
    if (field.parts.empty()) {
        ImGui::TextWrapped("%s = %s", field.name.c_str(), field.value.c_str());
        return;
    }
    const bool list = field.value.starts_with('[');  // a record's reads "{…}"
    // The name alone is the node's ID and the count is only in its label, so a list that grows or
    // shrinks keeps its open state.
    const bool open = list ? ImGui::TreeNode(field.name.c_str(), "%s (%zu)", field.name.c_str(), field.parts.size())
                           : ImGui::TreeNode(field.name.c_str(), "%s", field.name.c_str());
    // ImGui pushes a tree level only for an open node, so a closed one must return before TreePop.
    if (!open) return;
    for (const FieldView& part : field.parts) field_tree(part);
    ImGui::TreePop();
}

void object_tree(SceneObject& o)
{
    const ImGuiTreeNodeFlags flags = o.children().empty() && o.components().empty() ? ImGuiTreeNodeFlags_Leaf : 0;
    // Grey follows the whole chain of parents while "(off)" follows the object's own flag, so an
    // active child of an inactive parent is grey without the suffix. The colour is popped before
    // the children are drawn, and each of them chooses its own.
    if (!o.active_in_hierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
    // The object's address serves as the ID, so siblings with the same name open and close
    // separately.
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&o), flags, "%s%s", o.name().c_str(),
                                        o.active_self() ? "" : " (off)");
    if (!o.active_in_hierarchy()) ImGui::PopStyleColor();
    if (!open) return;
    for (const auto& component : o.components()) {
        if (ImGui::TreeNodeEx(static_cast<void*>(component.get()), 0, "[%s]", component->type_name())) {
            for (const FieldView& field : Inspector::field_views(*component)) field_tree(field);
            ImGui::TreePop();
        }
    }
    for (SceneObject* child : o.children()) object_tree(*child);
    ImGui::TreePop();
}

}  // namespace

void DebugPanel::build(Engine& engine, Inspector& /*inspector*/, const FrameTimes& times)
{
    if (!shown_) return;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(430, 520), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scene (F1)")) {
        ImGui::Text("scene %s", engine.scene_name().c_str());
        ImGui::Text("game speed %.2f   frame %llu", static_cast<double>(engine.game_speed()),
                    static_cast<unsigned long long>(engine.frame_count()));
        ImGui::Text("step %.2f ms   draw %.2f ms   frame %.2f ms", times.step_ms, times.draw_ms, times.frame_ms);
        ImGui::Text("world draw calls %d", times.draw_calls);
        ImGui::Text("game time %.2f s   real time %.2f s", engine.game_time(), engine.real_time());
        ImGui::Separator();
        if (ImGui::BeginChild("tree")) {
            // Only roots start a tree here. Children are reached through their parents, and
            // without the test they would be listed twice.
            for (SceneObject* o : engine.objects())
                if (o->parent() == nullptr) object_tree(*o);
        }
        ImGui::EndChild();
    }
    // ImGui wants End after every Begin, even one that returned false for a collapsed window, so
    // it stands outside the if. EndChild above follows the same rule.
    ImGui::End();

    ImGui::SetNextWindowPos(ImVec2(450, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(520, 260), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Log")) {
        const auto& lines = engine.log().lines();
        // Shows the last 500 lines at most: with 1200 in the log it starts at index 700.
        const std::size_t first = lines.size() > 500 ? lines.size() - 500 : 0;
        for (std::size_t i = first; i < lines.size(); ++i) {
            const bool error = lines[i].level == LogLevel::error;
            if (error) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 120, 110, 255));
            ImGui::TextWrapped("%s %s", error ? "[error]" : "[info]", lines[i].text.c_str());
            if (error) ImGui::PopStyleColor();
        }
        // Follows new lines only if the view is already at the bottom, so scrolling up to read is
        // not undone.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    }
    ImGui::End();
}

}  // namespace wh::window
