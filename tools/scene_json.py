"""The pieces every scene generator writes scenes with: references, bound calls, components,
objects and rectangles, as the scene loader reads them (docs/ARCHITECTURE.md, Scenes)."""


def ref(path):
    return {"ref": path}


def call(target, component, method, arg=None):
    c = {"target": ref(target), "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def show(target, on=True):
    return call(target, "GameObject", "SetActive", on)


def obj(name, components=None, children=None, active=True, **kw):
    o = {"name": name}
    o.update(kw)
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_, enabled=None, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    if enabled is not None:
        c["enabled"] = enabled
    return c


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
                    sizeDelta=[0, 0])
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def unavailable(button, caption_alpha=0.35):
    """Shows a button as out of reach: not interactable (the disabled tint dims its face) and its
    captions dimmed, so it never looks live while doing nothing."""
    for c in button.get("components", []):
        if c["type"] == "Button":
            c.setdefault("fields", {})["interactable"] = False
    for child in button.get("children", []):
        for c in child.get("components", []):
            if c["type"] == "Text":
                color = c["fields"].get("color", [1, 1, 1, 1])
                c["fields"]["color"] = color[:3] + [color[3] * caption_alpha]
    return button
