"""What the shop and bank screen generators share: the screens' back button and the writing of a
screen file into every shape's aspect folder."""

import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))


def back_button(y):
    """The lines of the button at the bottom left that goes back a screen."""
    return [
        f'  <Button name="back" image="menu/button.png" pressed="menu/button_pressed.png" x="40" y="{y}" width="200" height="80">',
        '    <Click cmd="layout" param="back"/>',
        '    <Text name="label" text="MENU_BACK" font="button" color="FFF6F1E7" align="C" x="0" y="0" width="200" height="75"/>',
        "  </Button>",
    ]


def write_screens(file_name, shapes, screen):
    """Writes screen(shape) to aspect/<shape>/<file_name> for every shape."""
    for shape in shapes:
        path = os.path.join(ROOT, "aspect", shape, file_name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(screen(shape))
        print("wrote", os.path.relpath(path, ROOT))
