#pragma once
// The level editor's grid: 13 by 13 cells seen from above, painted and erased with the pointer,
// each showing a letter for what it holds, with lines between paired drone points and along each
// turret's facing. It reads the level text at creation, writes it back on leaving (SaveLists),
// and builds the playable level from its lists (InstantiateObjects) and tears it down again.
// The lists and their rules live in LevelLayout, the text in LevelText.
#include <memory>
#include <string>
#include <vector>

#include "editor/EditGestures.h"
#include "editor/LevelLayout.h"
#include "editor/LevelText.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Camera;
class LineRenderer;
class Material;
}  // namespace tv
class Edit_canvas_script;

class Edit_boxes : public tv::Behaviour {
 public:
  int BlockSize = LevelLayout::kBlockSize;
  float boxSize = LevelLayout::kBoxSize;
  int BlocksPerRow = LevelLayout::kBlocksPerRow;

  tv::Ref<tv::GameObject> cube_original;   // cell: tag "EditorBlock", collider, mesh, line
  tv::Ref<tv::GameObject> label_original;  // a world-space text under the label layer
  tv::Ref<tv::Camera> cam;
  std::shared_ptr<tv::Material> selectedColour, normalColour;
  tv::Ref<Edit_canvas_script> edit_canvas_script;

  // What the play build clones.
  tv::Ref<tv::GameObject> obstacle_original, terminal_original, robot_original, drone_original, turret_original;
  tv::Ref<tv::GameObject> playMode_Objects;
  tv::Ref<tv::GameObject> editedObject_folder;      // built obstacles, terminals, turrets
  tv::Ref<tv::GameObject> editable_enemies_folder;  // built robots and drones; inside the folder above
  tv::Ref<tv::GameObject> playMode_Objects_copy;

  // The level: the five position lists and the turret facings.
  LevelLayout level;

  std::vector<tv::Ref<tv::LineRenderer>> cube_LineRenderers;
  std::vector<tv::Ref<tv::GameObject>> cubes_list;
  std::vector<tv::Ref<tv::GameObject>> labels_list;
  // Parallel to the drone and turret lists: the cell each entry sits on, null when it sits on
  // none (a position from a text or the generator that is no cell).
  std::vector<tv::Ref<tv::GameObject>> droneCubes, turretCubes;

  bool turretAdded = false;
  int turretIndexDelete = -1;
  EditGestures gestures;
  bool draw = true;
  tv::Ref<tv::LineRenderer> lr;  // the turret drag line
  tv::Vec3 turret_StartVec{0}, turret_EndVec{0};
  bool PC_platform = false;
  std::string separator = "!";
  std::string levelName;

  void awake() override;
  void update() override;

  // Which edits a frame of pointer buttons asks for in a mode: the number of HightLightBlock
  // calls (painting in "Obstacle" and while erasing, press-only otherwise) and whether a turret
  // drag starts.
  struct EditCalls {
    int highlights = 0;
    bool turretDrag = false;
  };
  static EditCalls CallsFor(LevelLayout::Kind mode, bool draw, bool pressed, bool held);

  void SelectAndHightLightBlock();
  void HightLightBlock();
  void SavePositions(tv::GameObject* cell);
  void RemovePositions(tv::GameObject* cell);
  void Set_Draw_or_Erase(bool b) { draw = b; }
  void UpdateLabels();
  void ResetLists();
  void Update_DroneCube_Lines();
  void Update_TurretCube_Lines();
  // The drag's facing in degrees, as stored: the angle from +z toward +x.
  static float DragAngle(const tv::Vec3& from, const tv::Vec3& to);
  static float RoundFloat(float value, int decimals);

  // The level text under `levelName`; a name the game uses itself, or none, is never written.
  void SaveLists();
  void ParseSavedList(const std::string& text);

  void InstantiateObjects();
  void DeleteObjects();

  // Endless mode: a random layout for the run counter (the "TerminalCounter" text).
  void Randomize();
  static void Remove_CreatePerimeter(std::vector<tv::Vec3>& list, int i);
  int ReturnRandomIndex_VectorList(const std::vector<tv::Vec3>& list);
  // Where a built obstacle goes and how thick it is: border cells are pulled in to 11.65 and
  // thinned to 1.6 so the outer walls stay clear of them.
  static void BorderObstacle(const tv::Vec3& cell, tv::Vec3& localPos, tv::Vec3& scale);

  // The mode the UI panel has chosen ("Obstacle" when there is none).
  std::string Mode() const;

 private:
  void buildGrid();
  tv::GameObject* cellAt(const tv::Vec3& p) const;
  bool cellPosition(tv::GameObject* cell, tv::Vec3& p) const;
  void setCell(tv::GameObject* cell, bool occupied);
  void setLabelsAt(const tv::Vec3& p, const char* text);
  void hideAllLines();
  void pointerWorld(tv::Vec3& out) const;
  bool built_ = false;
  LevelText::Report read_;  // what the reader made of the stored text
};
