"""What the accessibility tools read of an object in the same way."""


def attributes(node):
    """The object's attributes ("name:value" each) as a dict; none for an
    object that is gone."""
    try:
        return dict(item.split(":", 1) for item in node.getAttributes())
    except Exception:
        return {}
